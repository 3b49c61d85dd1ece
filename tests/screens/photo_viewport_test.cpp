// The photo on the marking screen: fitted whole, and the mapping between photo pixels and the
// canvas that the marks and the fingers share, under zoom and pan.
#include <gtest/gtest.h>

#include "screens/photo_viewport.h"

namespace {

using glm::dvec2;
using parvel::PhotoViewport;
using platform::Vec2;

PhotoViewport Portrait() {
  PhotoViewport v;
  v.SetArea({Vec2(0.f, 520.f), Vec2(1080.f, 1640.f)});
  v.SetPhoto(1200, 1600);
  return v;
}

TEST(PhotoViewport, FitsThePhotoWholeAndCentred) {
  const PhotoViewport v = Portrait();
  // 1120 units high for 1600 pixels: the height decides.
  EXPECT_DOUBLE_EQ(v.scale(), 1120.0 / 1600.0);
  const platform::UiBox box = v.PhotoBox();
  EXPECT_NEAR(box.min.y, 520.f, 1e-3f);
  EXPECT_NEAR(box.max.y, 1640.f, 1e-3f);
  EXPECT_NEAR(box.center().x, 540.f, 1e-3f);
  // Top left of the photo at the top left of its box (photo y down, canvas y up).
  EXPECT_NEAR(glm::distance(v.PhotoToCanvas({0, 0}), Vec2(box.min.x, box.max.y)), 0.f, 1e-3f);
}

TEST(PhotoViewport, RoundTripsAndHoldsThePinchCentreUnderZoomAndPan) {
  struct Case {
    const char* what;
    Vec2 centre;
    double factor;
    Vec2 pan;
    bool holds;  // the photo can move freely there: the fingers' centre keeps its photo pixel
  };
  const Case cases[] = {
      {"zoom in at the middle", Vec2(540, 1080), 2.0, Vec2(0), true},
      {"zoom in off the middle, then pan", Vec2(400, 900), 2.5, Vec2(-120, 80), true},
      {"zoom in at a corner, the photo's edge held at the area's", Vec2(100, 600), 3.5, Vec2(0), false},
      {"zoom in and out again", Vec2(900, 1500), 0.5, Vec2(0), false},
      {"past the largest zoom", Vec2(300, 900), 50.0, Vec2(2000, -2000), false},
  };
  for (const Case& c : cases) {
    PhotoViewport v = Portrait();
    if (c.factor < 1.0) v.ZoomAbout(c.centre, 4.0);
    const dvec2 held = v.CanvasToPhoto(c.centre);
    v.ZoomAbout(c.centre, c.factor);
    EXPECT_LE(v.zoom(), PhotoViewport::kMaxZoom) << c.what;
    EXPECT_GE(v.zoom(), 1.0) << c.what;
    if (c.holds) {
      EXPECT_LT(glm::distance(v.CanvasToPhoto(c.centre), held), 0.5) << c.what;
    }
    v.Pan(c.pan);
    for (const dvec2 p : {dvec2(0, 0), dvec2(127, 1210), dvec2(1200, 1600), dvec2(600.5, 800.25)})
      EXPECT_LT(glm::distance(v.CanvasToPhoto(v.PhotoToCanvas(p)), p), 1e-2) << c.what;
    // The zoomed photo always covers the area: no empty edge is dragged in.
    const platform::UiBox box = v.PhotoBox(), area = v.area();
    if (box.size().x >= area.size().x) {
      EXPECT_LE(box.min.x, area.min.x + 1e-2f) << c.what;
      EXPECT_GE(box.max.x, area.max.x - 1e-2f) << c.what;
    }
    EXPECT_LE(box.min.y, area.min.y + 1e-2f) << c.what;
    EXPECT_GE(box.max.y, area.max.y - 1e-2f) << c.what;
  }
}

TEST(PhotoViewport, AtZoomOneThePhotoCannotBePannedAway) {
  PhotoViewport v = Portrait();
  v.Pan(Vec2(300, 300));
  EXPECT_EQ(v.pan(), Vec2(0.f));
  EXPECT_TRUE(v.Inside({0, 0}));
  EXPECT_FALSE(v.Inside({-1, 5}));
  EXPECT_EQ(v.ClampToPhoto({1300, -4}), dvec2(1200, 0));
}

}  // namespace
