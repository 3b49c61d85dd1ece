#include "screens/design_session.h"

#include "platform/scene/node.h"
#include "ui/ui_flow_controller.h"

namespace parvel {

DesignSession* DesignSessionOf(UIFlowController* flow) {
  if (!flow) return nullptr;
  auto* session = flow->node()->GetComponent<DesignSession>();
  if (!session) session = flow->node()->AddComponent<DesignSession>();
  return session;
}

}  // namespace parvel
