#pragma once
// Scene groups by name: content/scenes/<name>.json is the group's node tree. Loading adds a group
// to those loaded and takes effect on a later frame; unloading releases it in the background.
//
// Setting a group up: copy its tree, make its container (parents from the root's SceneContext),
// run its installers, then bring the tree alive (inject everything, then the creation hooks).
#include <deque>
#include <string>

#include "platform/runtime/connection.h"
#include "platform/runtime/event.h"
#include "platform/scene/component.h"

namespace platform {

class World;
class AssetDatabase;

class SceneManager {
 public:
  SceneManager(World& world, AssetDatabase& assets);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  bool IsLoaded(const std::string& name) const;
  // Queued; the group is set up at the start of a later frame (one group a frame, in order).
  void LoadAdditive(const std::string& name);
  void UnloadAsync(const std::string& name);
  // Sets a group up at once (the first group of a run).
  void LoadNow(const std::string& name);
  bool IsLoading(const std::string& name) const;
  // Groups whose loading failed (and was logged) since the start.
  int failedLoads() const { return failedLoads_; }

  // Raised after a group has been set up and its creation hooks have run.
  Event<SceneManager, const std::string&> sceneLoaded;
  Event<SceneManager, const std::string&> sceneUnloaded;

 private:
  void Advance();
  World& world_;
  AssetDatabase& assets_;
  std::deque<std::string> pending_;
  int hook_ = 0;
  int failedLoads_ = 0;
  Connection groupDestroyed_;
};

}  // namespace platform
