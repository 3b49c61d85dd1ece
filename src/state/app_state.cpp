/*
 * Fills a state from its JSON; a missing name becomes empty and a missing flag false.
 */
#include "state/app_state.h"

#include "platform/content/load_context.h"

namespace parvel {

void AppState::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  _stateName = ctx.Optional<std::string>(j, "stateName", "");
  isTransitionState = ctx.Optional<bool>(j, "isTransitionState", false);
}

}  // namespace parvel
