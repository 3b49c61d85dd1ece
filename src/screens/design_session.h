#pragma once
// The design this run keeps, held on the navigation's node, which lasts the run: the edit screen
// makes it when the product is fitted, the product screen adds its picture and keeps what
// changed, the menu starts a new one or reopens a kept one.
#include <optional>
#include <string>

#include "designs/design.h"
#include "platform/scene/component.h"

namespace platform {
class DataFolder;
struct RgbImage;
}  // namespace platform

namespace parvel {

class ProductController;
class UIFlowController;
class WallController;

struct DesignSession : platform::ComponentOf<DesignSession> {
  std::string designId;
  bool hintSeen = false;  // the edit screen's first-time hints ran
  // A kept design being reopened: applied when its product stands on the wall.
  std::optional<Design> reopening;
};

// The navigation's session, made on first use; none without a navigation.
DesignSession* DesignSessionOf(UIFlowController* flow);

// Width of the list's thumbnails, in pixels.
inline constexpr int kDesignThumbnailWidth = 240;

// Keeps the product as it stands as the session's design (a new one on the first call of a
// session), the photo and its marks with it in photo mode, and with `picture` its thumbnail.
// Never throws: a design that cannot be kept is logged, and the customer goes on.
void KeepDesign(DesignSession* session, const ProductController& products, const WallController* wall,
                const platform::DataFolder& data, const std::string& sunDateTime, const std::string& made,
                const platform::RgbImage* picture = nullptr);

}  // namespace parvel
