#pragma once
// Holds the one current application state and tells every change.
#include "platform/runtime/event.h"
#include "platform/scene/component.h"
#include "state/app_state.h"

namespace parvel {

class AppController : public platform::ComponentOf<AppController> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.Asset("_initalAppState", _initalAppState);
    v.Asset("_transitionalAppState", _transitionalAppState);
  }

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Start() override;

  const AppState* currentAppState() const { return _currentAppState; }
  // Stores the state and raises didChangeState, also when it is the current one already.
  void ChangeState(const AppState* _newState);
  void SetTransitionalState() { ChangeState(_transitionalAppState); }
  void SetInitialState() { ChangeState(_initalAppState); }

  platform::Event<AppController, const AppState*> didChangeState;

  const AppState* _initalAppState = nullptr;
  const AppState* _transitionalAppState = nullptr;

 private:
  const AppState* _currentAppState = nullptr;
};

}  // namespace parvel
