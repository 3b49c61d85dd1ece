#pragma once
// A state-machine animator on a node: triggers by name, boolean and integer parameters, the
// states and transitions of its controller, slides of the node's local position, and hooks on
// entering a state. It advances in the animation phase of the frame while active. With
// `keepStateOnDisable` it keeps its state (and pending triggers) while inactive.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/animable.h"
#include "platform/scene/component.h"
#include "platform/ui/animator_controller.h"

namespace platform {

class Animator : public ComponentOf<Animator>, public Animable {
 public:
  const AnimatorController* controller = nullptr;
  bool keepStateOnDisable = false;
  template <typename V>
  void Fields(V& v) {
    v.Asset("controller", controller);
    v.Optional("keepStateOnDisable", keepStateOnDisable);
  }

  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Animate(float deltaTime) override;

  // Fails (std::runtime_error) when the animator has no controller.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;

  const std::string& currentState() const { return current_; }
  bool IsInTransition() const { return active_ >= 0; }
  // The node's local position when the slide offset is zero.
  Vec3 restPosition{0.f};
  Vec2 offset() const { return offset_; }

 private:
  void RequireController() const;
  void Reset();
  void Enter(const std::string& state);
  void PlayClipOf(const std::string& state);
  int FindTransition() const;
  void ApplyOffset();

  std::string current_;
  std::set<std::string> triggers_;
  std::map<std::string, bool> bools_;
  std::map<std::string, int> ints_;
  int active_ = -1;  // index of the running transition
  float elapsed_ = 0.f;
  Vec2 offset_{0.f};
  bool restKnown_ = false;
  std::map<std::string, std::vector<std::unique_ptr<StateMachineBehaviour>>> hooks_;
};

}  // namespace platform
