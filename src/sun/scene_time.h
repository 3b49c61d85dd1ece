#pragma once
// The shared date and time of the simulated sun: the one asset written at run time (by the
// heading controller at start and by the date and time screen).
#include <nlohmann/json_fwd.hpp>

#include "platform/content/asset.h"
#include "sun/date_time.h"

namespace parvel {

class SceneTime : public platform::Asset {
 public:
  DateTime sceneTime;

  // Optional "sceneTime": "YYYY-MM-DD HH:MM:SS".
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
};

}  // namespace parvel
