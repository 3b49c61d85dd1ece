#pragma once
// The app's wish for a photo of the house. A screen asks ("Use a photo of my house"); the front
// end answers with its picker (the page's file input, a scenario's photo step) and hands the
// photo to photo mode, which marks the wish answered. A kept design's photo is opened again
// with its marks by whoever runs photo mode (`SetReopener`).
#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/runtime/event.h"

namespace platform {

struct KeptPhoto {
  std::filesystem::path file;
  std::array<double, 8> marks{};  // pixels of the upright photo: foot left, foot right, top right, top left
  double wallWidthCm = 0.0;
  float facing = 180.f;  // degrees from north the wall faces
};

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

  // Opens a kept photo with its marks and puts its wall in place; the message naming what
  // failed, empty when the wall stands.
  std::string Reopen(const KeptPhoto& photo) const {
    return reopener_ ? reopener_(photo) : std::string("photos cannot be opened here");
  }
  void SetReopener(std::function<std::string(const KeptPhoto&)> reopener) { reopener_ = std::move(reopener); }

  // Raised on every Ask: the front end opens its picker.
  Event<PhotoRequest> asked;
  // Raised when a photo has been opened: the screen on top shows it for marking.
  Event<PhotoRequest> answered;

 private:
  bool pending_ = false;
  bool preferred_ = false;
  std::function<std::string(const KeptPhoto&)> reopener_;
};

}  // namespace platform
