#pragma once
// Fires a trigger of the state-machine animation player on its node a set time after the node
// becomes active; a deactivation drops the pending trigger.
#include <string>

#include "platform/scene/component.h"

namespace platform {
class Animator;
}

namespace parvel {

class TriggerAnimator : public platform::ComponentOf<TriggerAnimator> {
 public:
  float triggerTime = 0.f;
  std::string triggerName;
  platform::Animator* _animator = nullptr;
  int firedCount = 0;  // triggers set so far

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  template <typename V>
  void Fields(V& v) {
    v.Optional("triggerTime", triggerTime);
    v.Required("triggerName", triggerName);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;

 private:
  platform::Task FireLater(double due);
  void FindAnimator();
};

}  // namespace parvel
