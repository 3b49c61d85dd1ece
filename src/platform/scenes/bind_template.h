#pragma once
// Binds a type to one instance made from a template when it is first resolved: the template is
// instantiated under `parent` (so it belongs to that scene group and is injected from it).
#include "platform/di/container.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"

namespace platform {

template <typename T>
void BindFromTemplate(Container& container, const Node* templateRoot, Node* parent) {
  if (!templateRoot)
    throw ResolveError(container.name() + ": no template for " + std::string(typeid(T).name()));
  container.BindLazy<T>([templateRoot, parent]() -> T* {
    World* world = parent->world();
    if (!world) throw ResolveError("template instance needs a live parent");
    Node* made = world->Instantiate(*templateRoot, parent);
    T* t = made->GetComponentInChildren<T>(true);
    if (!t) throw ResolveError("template " + templateRoot->name() + " has no component of the bound type");
    return t;
  });
}

}  // namespace platform
