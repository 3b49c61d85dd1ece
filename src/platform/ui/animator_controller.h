#pragma once
// An authored state machine for animators: named states, the default state, transitions and
// the hooks that run when a state is entered. Transitions go to a state on a trigger and/or when
// boolean and integer parameters hold given values, from a named state or from any state, and
// may carry a slide: an offset (in units of `referenceSize`) moved from `from` to `to` over
// `duration` seconds, after which the state is entered. A state may name a clip that the
// animator's clip player plays from its start when the state is entered (the look of the state).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/factory.h"
#include "platform/math/math.h"

namespace platform {

class Animator;
class AssetDatabase;

// A hook on a state; each animator gets its own copies.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& animator) = 0;
  virtual std::unique_ptr<StateMachineBehaviour> Clone() const = 0;
};

template <typename Derived>
class StateMachineBehaviourOf : public StateMachineBehaviour {
 public:
  std::unique_ptr<StateMachineBehaviour> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

enum class Easing { Linear, EaseInOut, EaseOut };

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::string trigger;  // empty: no trigger needed
  std::map<std::string, bool> bools;
  std::map<std::string, int> ints;
  bool slide = false;
  Vec2 slideFrom{0.f};
  Vec2 slideTo{0.f};
  float duration = 0.f;
  Easing easing = Easing::EaseOut;
};

struct AnimatorState {
  std::string name;
  Vec2 offset{0.f};  // the slide offset that this state holds
  std::string clip;  // played by the node's clip player when the state is entered; "" none
  std::vector<std::unique_ptr<StateMachineBehaviour>> hooks;
};

class AnimatorController : public Asset {
 public:
  void Load(const nlohmann::json& data, LoadContext& ctx) override;

  std::string defaultState;
  Vec2 referenceSize{1080.f, 1920.f};
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  const AnimatorState* FindState(const std::string& name) const;
};

// The state hooks the content may name, by their authored type name.
Factory<StateMachineBehaviour>& StateHookTypes(AssetDatabase& db);

}  // namespace platform
