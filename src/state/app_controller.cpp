/*
 * Enters the initial state on Start; ChangeState stores the state before raising the event, so
 * handlers reading currentAppState get the new one.
 */
#include "state/app_controller.h"

#include "platform/content/field_loader.h"

namespace parvel {

void AppController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
}

void AppController::Start() {
  SetInitialState();
}

void AppController::ChangeState(const AppState* _newState) {
  _currentAppState = _newState;
  didChangeState.Raise(_newState);
}

}  // namespace parvel
