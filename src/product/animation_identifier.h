#pragma once
// A named movement of a product (arms extending, slats coming down, roof opening); its title is
// a localization term. Compared by identity.
#include <string>

#include "platform/content/asset.h"

namespace parvel {

class AnimationIdentifier : public platform::Asset {
 public:
  std::string _title;
  const std::string& title() const { return _title; }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
};

}  // namespace parvel
