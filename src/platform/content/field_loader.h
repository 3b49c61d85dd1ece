/*
 * Acts as a visitor over a class's field list: LoadFields wraps the JSON and context in a
 * FieldLoader, and the class's Fields calls the method matching each field's kind. The reading
 * methods look the name up through LoadContext and write straight into the field passed by
 * reference.
 */
#pragma once
// Reads a component's authored fields from its field list (platform/scene/field_kinds.h):
//
//   void Foo::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
//     platform::LoadFields(*this, data, ctx);
//   }
//
// Only the class's own list is read; a base's fields come from the base's Load.
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/load_context.h"
#include "platform/math/animation_curve.h"
#include "platform/math/math.h"
#include "platform/scene/field_visitors.h"

namespace platform {

class FieldLoader {
 public:
  FieldLoader(const nlohmann::json& data, LoadContext& ctx) : data_(data), ctx_(ctx) {}

  // Absent or null keeps the value the field has (its declared default).
  template <typename T>
  void Optional(const char* name, T& f) {
    // Vectors have their own readers in the context; the branch is chosen at compile time, so the
    // generic one is not instantiated for them.
    if constexpr (std::is_same_v<T, Vec3>) {
      f = ctx_.OptionalVec3(data_, name, f);
    } else if constexpr (std::is_same_v<T, Vec2>) {
      f = ctx_.OptionalVec2(data_, name, f);
    } else {
      f = ctx_.Optional<T>(data_, name, f);
    }
  }
  template <typename T>
  void Required(const char* name, T& f) {
    f = ctx_.Required<T>(data_, name);
  }
  void Text(const char* name, std::string& f) { f = ctx_.OptionalText(data_, name, f); }
  void Color(const char* name, Vec4& f) { f = ctx_.OptionalColor(data_, name, f); }
  void Curve(const char* name, AnimationCurve& f) {
    // An absent key keeps the curve the field has, but a null one is still passed to the context.
    if (data_.is_object() && data_.contains(name)) f = ctx_.Curve(data_, name);
  }
  template <typename E, size_t N>
  void Choice(const char* name, E& f, const std::pair<const char*, E> (&names)[N]) {
    f = ctx_.OptionalChoice(data_, name, f, names);
  }
  template <typename T>
  void Asset(const char* name, const T*& f) {
    f = ctx_.AssetRef<T>(data_, name);
  }
  template <typename T>
  void OptionalAsset(const char* name, const T*& f) {
    f = ctx_.OptionalAssetRef<T>(data_, name);
  }
  template <typename T>
  void Assets(const char* name, std::vector<const T*>& f, bool required = true) {
    f = ctx_.AssetList<T>(data_, name, required);
  }
  void Template(const char* name, const Node*& f, bool required = true) {
    f = ctx_.TemplateRef(data_, name, required);
  }
  // The field itself is passed on, not assigned a result: components load before their node's
  // children are built, so the target may not exist yet.
  void NodeRef(const char* name, Node*& f, bool required = true) { ctx_.NodeRef(data_, name, f, required); }
  template <typename T>
  void ComponentRef(const char* name, T*& f, bool required = true) {
    ctx_.ComponentRef(data_, name, f, required);
  }
  template <typename T>
  void ComponentRefs(const char* name, std::vector<T*>& f, bool required = true) {
    ctx_.ComponentRefList(data_, name, f, required);
  }
  // Reads nothing and leaves the field as it is, yet lets a list containing such an entry compile
  // for this visitor.
  template <typename T>
  void Kept(T&) {}

 private:
  // Both are borrowed, so a loader must not outlive the Load call that made it.
  const nlohmann::json& data_;
  LoadContext& ctx_;
};

template <typename T>
void LoadFields(T& component, const nlohmann::json& data, LoadContext& ctx) {
  static_assert(DeclaresFields<T>, "LoadFields reads the class's own field list");
  FieldLoader loader(data, ctx);
  // The qualified name picks the list of T, the static type passed in, even if the object is of a
  // derived class.
  component.T::template Fields<FieldLoader>(loader);
}

}  // namespace platform
