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
  void Answered() {
    pending_ = false;
    answered.Raise();
  }
  bool pending() const { return pending_; }
  // A photo is the way in on this device (a phone without AR): the screens offer it first.
  void SetPreferred(bool preferred) { preferred_ = preferred; }
  bool preferred() const { return preferred_; }

  // Raised on every Ask: the front end opens its picker.
  Event<> asked;
  // Raised when a photo has been opened: the screen on top shows it for marking.
  Event<> answered;

 private:
  bool pending_ = false;
  bool preferred_ = false;
};

}  // namespace platform
