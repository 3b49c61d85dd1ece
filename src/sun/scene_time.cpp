#include "sun/scene_time.h"

#include <nlohmann/json.hpp>

#include "platform/content/load_context.h"

namespace parvel {

void SceneTime::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  const auto text = ctx.Optional<std::string>(data, "sceneTime", "");
  if (text.empty()) return;
  const auto parsed = DateTime::Parse(text);
  if (!parsed) ctx.Fail("sceneTime", "expected a date and time as YYYY-MM-DD HH:MM:SS, got '" + text + "'");
  sceneTime = *parsed;
}

}  // namespace parvel
