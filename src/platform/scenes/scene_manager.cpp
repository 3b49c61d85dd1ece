/*
 * Turns queued group names into live node trees, one for each call of the Input-phase hook.
 * LoadAdditive only queues; Advance takes the front name and passes it to LoadNow, and an
 * exception there is counted and logged so the names behind it still get their turn. A direct call
 * to LoadNow lets the exception reach its caller instead. Unloading is handed to the world, whose
 * groupDestroyed event comes back out as sceneUnloaded.
 */
#include "platform/scenes/scene_manager.h"

#include <algorithm>

#include "platform/content/asset_database.h"
#include "platform/di/mono_installer.h"
#include "platform/di/registry.h"
#include "platform/log/log.h"
#include "platform/runtime/world.h"
#include "platform/scenes/scene_context.h"

namespace platform {

void SceneContext::Load(const nlohmann::json& data, LoadContext& ctx) {
  parentGroups = ctx.Optional<std::vector<std::string>>(data, "parentGroups", {});
}

SceneManager::SceneManager(World& world, AssetDatabase& assets) : world_(world), assets_(assets) {
  hook_ = world_.AddFrameHook(FramePhase::Input, [this] { Advance(); });
  groupDestroyed_ = world_.groupDestroyed.Subscribe([this](const std::string& name) {
    LogLine("Scene unloaded: " + name);
    sceneUnloaded.Raise(name);
  });
}

SceneManager::~SceneManager() {
  world_.RemoveFrameHook(hook_);
}

bool SceneManager::IsLoaded(const std::string& name) const {
  return world_.GroupRoot(name) != nullptr;
}

bool SceneManager::IsLoading(const std::string& name) const {
  return std::find(pending_.begin(), pending_.end(), name) != pending_.end();
}

void SceneManager::LoadAdditive(const std::string& name) {
  if (IsLoaded(name) || IsLoading(name)) return;
  pending_.push_back(name);
}

void SceneManager::UnloadAsync(const std::string& name) {
  if (Node* root = world_.GroupRoot(name)) world_.Release(root);
}

void SceneManager::Advance() {
  if (pending_.empty()) return;
  // Copied because pop_front destroys the element, and popped before loading so that a name that
  // throws is not tried again on every frame.
  const std::string name = pending_.front();
  pending_.pop_front();
  try {
    LoadNow(name);
  } catch (const std::exception& e) {
    ++failedLoads_;
    LogLine("Scene cannot be loaded: " + name + ": " + e.what());
  }
}

void SceneManager::LoadNow(const std::string& name) {
  // Checked again here: the group may have come up through a direct LoadNow while its name was
  // still queued.
  if (IsLoaded(name)) return;
  std::unique_ptr<Node> root = assets_.Template("scenes/" + name).CloneTree();
  root->SetName(name);
  Registry& registry = Registry::Get();
  registry.RemoveContainer(name);
  Container& container = registry.ContainerFor(name);
  if (auto* context = root->GetComponent<SceneContext>()) {
    size_t at = 0;
    for (const auto& parent : context->parentGroups) {
      Container* p = registry.FindContainer(parent);
      if (!p) throw ContentError("scenes/" + name, "parentGroups", "group '" + parent + "' is not loaded");
      // The index keeps the listed order: for parentGroups "a", "b", a goes in at 0 and b at 1.
      container.InsertParent(at++, p);
    }
  }
  // With true, installers on inactive nodes run as well.
  for (MonoInstaller* installer : root->GetComponentsInChildren<MonoInstaller>(true))
    installer->InstallBindings(container);
  world_.AttachGroup(name, std::move(root));
  LogLine("Scene loaded: " + name);
  sceneLoaded.Raise(name);
}

}  // namespace platform
