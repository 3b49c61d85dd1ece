#pragma once
// What a state-machine animation player offers to components that fire its triggers.
#include <string>

namespace platform {

class TriggerTarget {
 public:
  virtual ~TriggerTarget() = default;
  virtual void SetTrigger(const std::string& name) = 0;
};

}  // namespace platform
