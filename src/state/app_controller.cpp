#include "state/app_controller.h"

#include "platform/content/load_context.h"

namespace parvel {

void AppController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  _initalAppState = ctx.AssetRef<AppState>(j, "_initalAppState");
  _transitionalAppState = ctx.AssetRef<AppState>(j, "_transitionalAppState");
}

void AppController::Start() {
  SetInitialState();
}

void AppController::ChangeState(const AppState* _newState) {
  _currentAppState = _newState;
  didChangeState.Raise(_newState);
}

}  // namespace parvel
