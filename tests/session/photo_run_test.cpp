// The photo journey as the app plays it: a photo of the yard's house opened and marked, the
// wall flow standing on the marks, the product on the photo's wall inside the marked rectangle,
// and marks that make no wall refused while the app stays on its step.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "composition/photo_mode.h"
#include "platform/ar/ar_session.h"
#include "platform/ar/photo_provider.h"
#include "platform/ar/simulated_yard_provider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/storage/files.h"
#include "platform/ui/screen.h"
#include "product/product_controller.h"
#include "support/played_app.h"

namespace {

using glm::dvec2;
using platform::Vec2;
using platform::Vec3;

const std::array<dvec2, 4> kHouseMarks = {dvec2(127, 1210), dvec2(1039, 1201), dvec2(1033, 692),
                                          dvec2(145, 671)};

parvel::Scenario PhotoRun() {
  return parvel::Scenario::Load(parvel::Application::DefaultContentRoot() / "scenarios" / "photo_run.json");
}

// Plays a scenario's steps without its pictures (no GPU here).
void PlayUntil(parvel::testing::PlayedApp& played, const parvel::Scenario& run, const std::string& state) {
  for (const auto& step : run.steps) {
    if (std::holds_alternative<parvel::PictureStep>(step.action)) continue;
    ASSERT_NO_THROW(played.driver->Run(step)) << step.Describe();
    const auto* waitFor = std::get_if<parvel::WaitForStep>(&step.action);
    if (waitFor && waitFor->state == state) return;
  }
}

platform::ARProvider* SessionProvider(parvel::Application& app) {
  for (const auto& g : app.world().GroupNames())
    for (auto* s : app.world().GroupRoot(g)->GetComponentsInChildren<platform::ARSession>(true))
      return s->provider();
  return nullptr;
}

// Inside the convex quadrilateral (its corners in order), with `slack` pixels to spare.
bool Inside(const std::array<Vec2, 4>& quad, Vec2 p, float slack) {
  float sign = 0.f;
  for (size_t i = 0; i < 4; ++i) {
    const Vec2 a = quad[i], b = quad[(i + 1) % 4];
    const Vec2 edge = b - a;
    const float cross = (edge.x * (p.y - a.y) - edge.y * (p.x - a.x)) / glm::length(edge);
    if (sign == 0.f) sign = cross > 0.f ? 1.f : -1.f;
    if (cross * sign < -slack) return false;
  }
  return true;
}

TEST(PhotoRun, TheProductStandsInsideTheMarkedRectangleAndTheDesignIsKept) {
  parvel::testing::PlayedApp played;
  parvel::Application& app = *played.app;
  PlayUntil(played, PhotoRun(), "EditProduct");
  ASSERT_EQ(played.driver->CurrentStateName(), "EditProduct");
  ASSERT_TRUE(app.photoMode().active());
  EXPECT_EQ(SessionProvider(app), app.photoMode().provider());

  platform::Container& ar = *platform::Registry::Get().FindContainer("AR");
  auto& products = *ar.Resolve<parvel::ProductController>();
  ASSERT_NE(products.product(), nullptr);
  const auto& camera = *ar.Resolve<platform::Camera>();
  const platform::PhotoProvider& photo = *app.photoMode().provider();
  const int w = app.screen().width(), h = app.screen().height();
  // The AR camera stands where the photo was taken from.
  EXPECT_LT(glm::distance(camera.node()->position(), photo.solve().cameraPosition), 1e-3f);

  // At the typed width, up to the measured height.
  EXPECT_NEAR(products.size().x, 4.5f, 0.05f);
  const platform::Bounds b = products.Bounds();
  const Vec3 lo = b.center - b.extents, hi = b.center + b.extents;
  EXPECT_NEAR(hi.y, photo.solve().wallHeight, 0.15);
  std::array<Vec2, 4> quad;
  for (size_t i = 0; i < 4; ++i) quad[i] = photo.PhotoToScreen(kHouseMarks[i], w, h);
  // The product's corners against the wall, seen through the photo's camera, lie on the marked
  // rectangle of the photo.
  for (float x : {lo.x, hi.x})
    for (float y : {std::max(lo.y, 0.05f), hi.y}) {
      const Vec3 s = camera.WorldToScreenPoint(Vec3(x, y, hi.z));
      const Vec2 top(s.x, static_cast<float>(h) - s.y);
      EXPECT_TRUE(Inside(quad, top, 12.f)) << "corner " << x << ", " << y << " at " << top.x << ", " << top.y;
    }

  // The design can be opened again: the photo as it was picked, its marks, width and facing.
  const auto folder = app.dataFolder().File("photo");
  const auto design = nlohmann::json::parse(platform::ReadFileBytes(folder / "design.json"));
  EXPECT_EQ(design["photo"], "photo.jpg");
  EXPECT_EQ(platform::ReadFileBytes(folder / "photo.jpg"),
            platform::ReadFileBytes(parvel::Application::DefaultContentRoot() / "photos" / "house.jpg"));
  // Tapped through the screen: on the photo pixels the scenario names, to a small part of one.
  ASSERT_EQ(design["marks"].size(), 8u);
  const double named[] = {127, 1210, 1039, 1201, 1033, 692, 145, 671};
  for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(design["marks"][i].get<double>(), named[i], 0.01) << i;
  EXPECT_EQ(design["wallWidth"], 450.0);
  EXPECT_EQ(design["facing"], 180.0);

  // Marked again (the width typed anew): the new camera takes over, the record follows.
  EXPECT_EQ(app.photoMode().Mark(kHouseMarks, 400), "");
  app.RunFrames(3);
  EXPECT_EQ(SessionProvider(app), app.photoMode().provider());
  EXPECT_EQ(nlohmann::json::parse(platform::ReadFileBytes(folder / "design.json"))["wallWidth"], 400.0);

  // Back to the yard: the AR session follows the yard's tracker again.
  app.photoMode().Leave();
  EXPECT_FALSE(app.photoMode().active());
  EXPECT_EQ(SessionProvider(app), &app.arProvider());
}

TEST(PhotoRun, MarksThatMakeNoWallAreRefusedAndTheAppStaysOnItsStep) {
  parvel::testing::PlayedApp played;
  parvel::Application& app = *played.app;
  PlayUntil(played, PhotoRun(), "FindGround");
  parvel::PhotoMode& photo = app.photoMode();
  EXPECT_NE(photo.Mark(kHouseMarks, 450), "") << "no photo open yet";
  photo.Open(parvel::Application::DefaultContentRoot() / "photos" / "house.jpg");
  struct Case {
    const char* what;
    std::array<dvec2, 4> marks;
    double width;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"outside",
       {dvec2(127, 1210), dvec2(1300, 1201), dvec2(1033, 692), dvec2(145, 671)},
       450,
       "outside the photo"},
      {"on a line",
       {dvec2(100, 1200), dvec2(600, 1200), dvec2(1100, 1200), dvec2(145, 671)},
       450,
       "on a line"},
      {"too small", {dvec2(500, 800), dvec2(510, 800), dvec2(510, 790), dvec2(500, 790)}, 450, "2 %"},
      {"crossing", {dvec2(127, 1210), dvec2(1039, 1201), dvec2(145, 671), dvec2(1033, 692)}, 450, ""},
      {"no width", kHouseMarks, 0, "width"},
  };
  for (const auto& c : cases) {
    const std::string message = photo.Mark(c.marks, c.width);
    EXPECT_NE(message, "") << c.what;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    EXPECT_FALSE(photo.active()) << c.what;
    EXPECT_EQ(SessionProvider(app), &app.arProvider()) << c.what;
    EXPECT_FALSE(std::filesystem::exists(app.dataFolder().File("photo/design.json"))) << c.what;
    EXPECT_EQ(played.driver->CurrentStateName(), "FindGround") << c.what;
  }
  // A file that is no photo is refused by name; the open photo stays.
  const auto notPhoto = played.data / "notes.jpg";
  platform::WriteFileBytes(notPhoto, "not a photo");
  EXPECT_THROW(photo.Open(notPhoto), platform::PhotoError);
  EXPECT_TRUE(photo.hasPhoto());
}

}  // namespace
