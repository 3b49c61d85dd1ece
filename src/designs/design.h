#pragma once
// A customer's design: one fitted product as they left it, kept as a versioned JSON document in
// the data folder ("designs/ID.json") and carried in a link ("?design=").
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

namespace parvel {

class DesignError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DesignColor {
  std::string set;     // the colour set's term key
  std::string scheme;  // the chosen scheme's term key
  bool operator==(const DesignColor&) const = default;
};

struct DesignMovement {
  std::string animation;  // the movement's identifier
  float value = 0.f;
  bool operator==(const DesignMovement&) const = default;
};

struct Design {
  // The document's version; older ones are read, newer ones refused.
  static constexpr int kVersion = 1;

  std::string id;    // the file's stem; not written inside the document
  std::string name;  // shown in the list; the customer may rename it
  int family = 0;
  std::string model;  // the product type's key
  platform::Vec3 size{0.f};
  std::array<bool, 3> sizeTyped{false, false, false};
  std::vector<DesignColor> colors;
  std::vector<DesignMovement> movements;
  std::string sunDateTime;  // the sun study's "YYYY-MM-DD HH:MM"
  platform::Vec3 position{0.f};
  float facingDegrees = 0.f;  // the product's yaw
  platform::Vec3 wallFirst{0.f}, wallSecond{0.f};
  // Photo mode: the photo's file and the marks on it (pixels); empty in the AR flow.
  std::string photo;
  std::vector<platform::Vec2> photoMarks;
  float photoWallWidth = 0.f;  // cm between the foot marks
  float photoFacing = 180.f;   // degrees from north the photo's wall faces
  std::string screenshot;      // a picture file beside the document, or empty
  std::string made;            // when it was made, "YYYY-MM-DDTHH:MM:SS"

  bool isPhotoDesign() const { return !photo.empty(); }
  bool operator==(const Design&) const = default;
};

// Largest design document read; anything bigger is no design of ours.
inline constexpr size_t kMaxDesignBytes = size_t{64} << 10;
// Longest "?design=" value taken, so that a link fits every browser and mail client.
inline constexpr size_t kMaxDesignLinkChars = 2000;

std::string WriteDesignJson(const Design& design);
// DesignError for a truncated, malformed, oversized or newer document, naming what is wrong.
Design ReadDesignJson(std::string_view text);

// "1." and the document without its files, base64url without padding. DesignError when the
// result would pass the bound.
std::string EncodeDesignLink(const Design& design);
// The untrusted value of a "?design=" address: bounded, checked character by character, then
// read as a document. A design from a link has no photo or screenshot files.
Design DecodeDesignLink(std::string_view value);

}  // namespace parvel
