// The typical run and the family runs played on every other device profile (a tall phone, a
// 19.5:9 phone, a small phone, a tablet): every step passes, and whenever a picture would be
// taken every control a finger could press lies inside the screen's safe area. Frames are drawn
// only for the app's own screenshots.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "composition/application.h"
#include "platform/di/registry.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/render_error.h"
#include "platform/render/render_system.h"
#include "platform/scene/node.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"
#include "session/scenario.h"
#include "session/session_driver.h"
#include "test_support.h"

namespace {

// One case of the suite: a device profile and a scenario, both by bare name. The test adds the
// "devices." prefix to the first, and the folder and ".json" to the second.
struct Play {
  const char* device;
  const char* scenario;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case prints as
// PhoneTall_pergolas instead of raw bytes.
void PrintTo(const Play& p, std::ostream* os) {
  *os << p.device << "_" << p.scenario;
}

class DeviceProfiles : public ::testing::TestWithParam<Play> {};

TEST_P(DeviceProfiles, EveryStepPassesWithEveryControlInTheSafeArea) {
  parvel::testing::TempFolder data;
  parvel::ApplicationOptions options{{}, data.path(), {}, {}, "en"};
  options.deviceProfile = std::string("devices.") + GetParam().device;
  parvel::Application app(options);
  // Declared outside the try block because the renderer below works through a reference to it.
  // FAIL returns from the test, so the dereference is reached only with a backend made.
  std::unique_ptr<platform::gles::GlesBackend> backend;
  try {
    backend = std::make_unique<platform::gles::GlesBackend>();
  } catch (const platform::RenderError& e) {
    FAIL() << "OpenGL ES through EGL cannot start here: " << e.what();
  }
  platform::RenderSystem renderer(app.world(), *backend, app.renderSettings());
  renderer.SetUiDrawList(&app.ui().drawList());
  renderer.SetDrawOnlyWhenAsked(true);
  app.renderSettings().msaaSamples = 1;
  renderer.Attach();
  platform::Registry::Get().project().BindInstance(&renderer);
  app.Start();
  const platform::Screen& screen = app.screen();
  // Guards the whole test: a profile that did not take effect could otherwise pass on the wrong
  // screen. A profile added here needs a width other than 1080.
  ASSERT_NE(screen.width(), 1080) << "the profile was not taken";
  parvel::SessionDriver driver(app, data.path(), nullptr);
  driver.progress = [](const std::string&) {};
  const auto scenario =
      parvel::Scenario::Load(std::string(PARVEL_CONTENT_DIR) + "/scenarios/" + GetParam().scenario + ".json");
  const platform::PixelRect& safe = screen.safeArea();
  int looked = 0;
  for (const auto& step : scenario.steps) {
    // Picture steps are not run; they serve as the moments to check the layout. Any other step
    // goes to the driver, and a throw ends the test there, since later steps build on it.
    const auto* picture = std::get_if<parvel::PictureStep>(&step.action);
    if (!picture) {
      ASSERT_NO_THROW(driver.Run(step)) << step.Describe();
      continue;
    }
    ++looked;
    for (const platform::UiControlBox& c : app.ui().ControlBoxes()) {
      const platform::UiBox& b = c.pixels;
      // One pixel of slack on each side: with a safe area from 0 to 100, an edge at 101 passes and
      // one at 101.5 fails. EXPECT lets the loop go on, so every control outside is listed.
      EXPECT_TRUE(b.min.x >= safe.x - 1.f && b.min.y >= safe.y - 1.f &&
                  b.max.x <= safe.x + safe.width + 1.f && b.max.y <= safe.y + safe.height + 1.f)
          << c.node->PathFromRoot() << " at " << picture->name << ": [" << b.min.x << ", " << b.min.y
          << "] - [" << b.max.x << ", " << b.max.y << "]";
    }
  }
  // Without this a scenario with few or no picture steps would pass unchecked; at least 11 are
  // needed.
  EXPECT_GT(looked, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, DeviceProfiles,
    ::testing::Values(Play{"PhoneNotch", "typical_run"}, Play{"PhoneNotch", "external_blinds"},
                      Play{"PhoneNotch", "pergolas"}, Play{"PhoneTall", "typical_run"},
                      Play{"PhoneTall", "external_blinds"}, Play{"PhoneTall", "pergolas"},
                      Play{"PhoneSmall", "typical_run"}, Play{"PhoneSmall", "external_blinds"},
                      Play{"PhoneSmall", "pergolas"}, Play{"Tablet", "typical_run"},
                      Play{"Tablet", "external_blinds"}, Play{"Tablet", "pergolas"},
                      Play{"PhoneNotch", "designs_run"}, Play{"PhoneSmall", "designs_run"}),
    [](const auto& info) { return std::string(info.param.device) + "_" + info.param.scenario; });

}  // namespace
