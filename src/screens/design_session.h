#pragma once
// The design this run keeps, held on the navigation's node, which lasts the run: the edit screen
// makes it when the product is fitted, the product screen adds its picture, the form reads it.
#include <string>

#include "platform/scene/component.h"

namespace parvel {

class UIFlowController;

struct DesignSession : platform::ComponentOf<DesignSession> {
  std::string designId;
  bool hintSeen = false;  // the edit screen's first-time hints ran
};

// The navigation's session, made on first use; none without a navigation.
DesignSession* DesignSessionOf(UIFlowController* flow);

}  // namespace parvel
