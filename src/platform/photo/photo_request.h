#pragma once
// The app's wish for a photo of the house. A screen asks ("Use a photo of my house"); the front
// end answers with its picker (the page's file input, a scenario's photo step) and hands the
// photo to photo mode, which marks the wish answered.
#include "platform/runtime/event.h"

namespace platform {

class PhotoRequest {
 public:
  void Ask() {
    pending_ = true;
    asked.Raise();
  }
  void Answered() { pending_ = false; }
  bool pending() const { return pending_; }

  // Raised on every Ask: the front end opens its picker.
  Event<PhotoRequest> asked;

 private:
  bool pending_ = false;
};

}  // namespace platform
