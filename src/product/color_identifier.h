#pragma once
// One colour slot of a model (for example the slot its frame wears); compared by identity.
#include "platform/content/asset.h"

namespace parvel {

class ColorIdentifier : public platform::Asset {
 public:
  void Load(const nlohmann::json&, platform::LoadContext&) override {}
};

}  // namespace parvel
