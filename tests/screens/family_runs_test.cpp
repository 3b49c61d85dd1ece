// The runs from the menu to a fitted product and on through the product screen, one per family,
// played as a user would through the screens: they pass, choose their family, visit the screens
// in the order of the flow, and leave a screenshot that was taken and shared. The pictures of the
// tab pages are drawn at their steps and checked by pixels: the shade moves with the hour, the
// outline with the movements, the parts take the colour chosen for them.
#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ar/wall_controller.h"
#include "composition/application.h"
#include "platform/ar/simulated_yard_provider.h"
#include "platform/ar/synthetic_environment_image.h"
#include "platform/di/registry.h"
#include "platform/render/camera.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/render_error.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/renderers.h"
#include "platform/scene/node.h"
#include "platform/storage/files.h"
#include "platform/ui/ui_system.h"
#include "product/color_applicant.h"
#include "product/product.h"
#include "product/product_controller.h"
#include "session/scenario.h"
#include "session/session_driver.h"
#include "test_support.h"

namespace {

using platform::RgbImage;
using platform::Vec3;
using Mask = std::vector<uint8_t>;

// Pixel checks on pictures of a run, by picture name.
struct Shade {
  const char* morning;
  const char* afternoon;
};
struct Movement {
  const char* at0;
  const char* at1;
  bool outline;  // false where the moving parts hide behind others from where the phone is
};
struct Colour {
  const char* before;
  const char* after;
  int set;
};

struct Run {
  const char* scenario;
  int family;
  std::vector<Shade> shades;        // the shade falls on opposite sides of the product
  std::vector<Movement> movements;  // the product and its shade change between the two
  std::vector<Colour> colours;      // the set's parts change towards the colour now chosen
  std::vector<Shade> lights;        // no shade to see (blinds): the light on the product changes
  std::string language = "en";
  // The scenario, and the language where it is not English.
  std::string Name() const { return language == "en" ? scenario : scenario + ("_" + language); }
};

// Named by its scenario in the test's name.
void PrintTo(const Run& run, std::ostream* os) {
  *os << run.Name();
}

// A picture of the run drawn again at its step, with where the product, its shade and the parts
// of each colour set are seen.
struct Drawn {
  RgbImage shown;
  Mask product, shade, sets[2];
  Vec3 setColour[2]{};   // what the parts of the set wear: material colour times mean texel
  float productX = 0.f;  // the product's centre, pixels from the left
};

Vec3 Mean(const RgbImage& img, const Mask& m) {
  Vec3 sum(0.f);
  size_t n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (m[static_cast<size_t>(y * img.width + x)]) {
        sum += img.At(x, y);
        ++n;
      }
  return n ? sum / static_cast<float>(n) : Vec3(-1.f);
}
std::string Text(const Vec3& c) {
  return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z) + ")";
}
size_t Count(const Mask& m) {
  return static_cast<size_t>(std::count(m.begin(), m.end(), uint8_t{1}));
}

// Draws the app as the phone shows it (the yard as the camera image, the controls on top), and
// again with the product changed to find its pixels.
class RunPictures {
 public:
  explicit RunPictures(parvel::Application& app)
      : renderer_(&app.AttachRenderer(std::make_unique<platform::gles::GlesBackend>())) {
    app.renderSettings().msaaSamples = 1;  // the checks count pixels; smooth edges only cost time
    marker_->shader = "Unlit";
    marker_->SetColor({1.f, 0.f, 1.f, 1.f});
  }
  platform::RenderSystem& renderer() { return *renderer_; }

  Drawn Draw(parvel::Product& product, const platform::Camera& camera, bool sets) {
    Drawn d;
    d.shown = DrawNow();
    std::vector<platform::Renderer*> parts;
    for (auto* r : product.node()->GetComponentsInChildren<platform::Renderer>(false))
      if (!r->materials.empty() && r->materials[0]->shader != "ShadowCatcher") parts.push_back(r);
    // The product's pixels: every part in flat magenta.
    std::vector<std::pair<platform::Renderer*, size_t>> slots;
    for (auto* r : parts)
      for (size_t i = 0; i < r->materials.size(); ++i) slots.emplace_back(r, i);
    d.product = Marked(slots);
    // Its shade: what darkens when it casts no shadow.
    for (auto* r : parts) r->shadowCasting = platform::ShadowCasting::Off;
    const RgbImage unshaded = DrawNow();
    for (auto* r : parts) r->shadowCasting = platform::ShadowCasting::On;
    d.shade.assign(d.product.size(), 0);
    for (int y = 0; y < d.shown.height; ++y)
      for (int x = 0; x < d.shown.width; ++x) {
        const Vec3 s = d.shown.At(x, y), u = unshaded.At(x, y);
        d.shade[static_cast<size_t>(y * d.shown.width + x)] = (u.x + u.y + u.z) - (s.x + s.y + s.z) > 0.15f;
      }
    for (int set = 0; sets && set < 2; ++set) {
      std::vector<std::pair<platform::Renderer*, size_t>> own;
      Vec3 colour(0.f);
      for (auto* a : product.node()->GetComponentsInChildren<parvel::ColorApplicant>(false)) {
        auto* r = a->node()->GetComponent<platform::Renderer>();
        const auto slot = static_cast<size_t>(a->targetMaterialIndex);
        if (a->setIndex() != set || !r || slot >= r->materials.size()) continue;
        own.emplace_back(r, slot);
        colour += Albedo(*r->materials[slot]);
      }
      if (own.empty()) continue;
      d.sets[set] = Marked(own);
      d.setColour[set] = colour / static_cast<float>(own.size());
    }
    const platform::Bounds box = product.bounds();
    d.productX = camera.WorldToScreenPoint(box.center).x;
    return d;
  }

 private:
  RgbImage DrawNow() {
    renderer_->RenderNow();
    return renderer_->Capture();
  }
  // Where the given material slots show when drawn in flat magenta.
  Mask Marked(const std::vector<std::pair<platform::Renderer*, size_t>>& slots) {
    std::vector<std::shared_ptr<platform::Material>> kept;
    for (auto& [r, i] : slots) {
      kept.push_back(r->materials[i]);
      r->materials[i] = marker_;
    }
    const RgbImage img = DrawNow();
    for (size_t k = 0; k < slots.size(); ++k) slots[k].first->materials[slots[k].second] = kept[k];
    Mask m(static_cast<size_t>(img.width * img.height), 0);
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const Vec3 c = img.At(x, y);
        m[static_cast<size_t>(y * img.width + x)] = c.x > 0.8f && c.y < 0.25f && c.z > 0.8f;
      }
    return m;
  }
  static Vec3 Albedo(const platform::Material& m) {
    Vec3 texel(1.f);
    if (auto t = m.mainTexture(); t && !t->rgba.empty()) {
      Vec3 sum(0.f);
      for (size_t i = 0; i + 3 < t->rgba.size(); i += 4)
        sum += Vec3(t->rgba[i], t->rgba[i + 1], t->rgba[i + 2]);
      texel = sum / (255.f * static_cast<float>(t->rgba.size() / 4));
    }
    return Vec3(m.color()) * texel;
  }

  platform::RenderSystem* renderer_;
  std::shared_ptr<platform::Material> marker_ = std::make_shared<platform::Material>();
};

// Where the shade lies across the picture: its mean column less the product's middle, in pixels.
float ShadeSide(const Drawn& d) {
  double sum = 0.0;
  size_t n = 0;
  for (size_t i = 0; i < d.shade.size(); ++i)
    if (d.shade[i]) {
      sum += static_cast<double>(static_cast<int>(i) % d.shown.width);
      ++n;
    }
  // A south facade at 17:00 in June takes the sun at a grazing angle: its shade is a small patch.
  EXPECT_GT(n, d.shade.size() / 400) << "little or no shade";
  return n ? static_cast<float>(sum / static_cast<double>(n)) - d.productX : 0.f;
}

class FamilyRuns : public ::testing::TestWithParam<Run> {};

TEST_P(FamilyRuns, PlayThroughTheFlow) {
  parvel::testing::TempFolder data;
  std::map<std::string, Drawn> drawn;
  std::vector<std::string> titles;
  std::vector<std::string> visits;
  int family = -1;
  {
    parvel::Application app(parvel::ApplicationOptions{{}, data.path(), {}, {}, GetParam().language});
    // The screenshot reads the frame back from the renderer; frames are drawn only when read.
    std::unique_ptr<RunPictures> pictures;
    try {
      pictures = std::make_unique<RunPictures>(app);
    } catch (const platform::RenderError& e) {
      FAIL() << "OpenGL ES through EGL cannot start here: " << e.what();
    }
    platform::Registry::Get().project().BindInstance(&pictures->renderer());
    app.Start();
    parvel::SessionDriver driver(app, data.path(), nullptr);
    driver.progress = [](const std::string&) {};
    const auto scenario = parvel::Scenario::Load(std::string(PARVEL_CONTENT_DIR) + "/scenarios/" +
                                                 GetParam().scenario + ".json");
    // The pictures the checks compare are drawn at their steps; the other picture steps are
    // left out. The product is looked at when it has been placed, dragged and pinched.
    const auto& run = GetParam();
    std::set<std::string> wanted, withSets;
    const auto want = [](std::set<std::string>& names, const char* a, const char* b) {
      names.insert(a);
      names.insert(b);
    };
    for (const auto& c : run.shades) want(wanted, c.morning, c.afternoon);
    for (const auto& c : run.lights) want(wanted, c.morning, c.afternoon);
    for (const auto& c : run.movements) want(wanted, c.at0, c.at1);
    for (const auto& c : run.colours) want(withSets, c.before, c.after);
    wanted.insert(withSets.begin(), withSets.end());
    std::map<std::string, platform::Vec3> position, size, secondPoint;
    for (const auto& step : scenario.steps) {
      if (const auto* picture = std::get_if<parvel::PictureStep>(&step.action)) {
        const std::string& name = picture->name;
        platform::Container& ar = *platform::Registry::Get().FindContainer("AR");
        auto& products = *ar.Resolve<parvel::ProductController>();
        secondPoint[name] = ar.Resolve<parvel::WallController>()->secondPointPosition();
        if (products.product()) {
          position[name] = products.position();
          size[name] = products.size();
        }
        if (wanted.count(name)) {
          ASSERT_NE(products.product(), nullptr) << name;
          drawn[name] =
              pictures->Draw(*products.product(), *ar.Resolve<platform::Camera>(), withSets.count(name));
        }
        continue;
      }
      ASSERT_NO_THROW(driver.Run(step)) << step.Describe();
    }
    for (const auto& name : wanted) ASSERT_TRUE(drawn.count(name)) << "no picture " << name << " in the run";
    auto& products = *platform::Registry::Get().FindContainer("AR")->Resolve<parvel::ProductController>();
    titles = {products.GetProductTitle(0), products.GetProductTitle(1)};
    ASSERT_TRUE(position.count("07_placed") && position.count("08_dragged") && position.count("09_pinched"));
    // Placed at the wall's width, between the points 3 m apart; moved about 0.5 m along the
    // wall (x) by the drag; wider after the pinch, within the model's limits.
    EXPECT_NEAR(size["07_placed"].x, 3.f, 0.05f);
    EXPECT_NEAR(position["07_placed"].x, 0.f, 0.05f);
    EXPECT_NEAR(position["08_dragged"].x - position["07_placed"].x, 0.5f, 0.1f);
    EXPECT_NEAR(position["08_dragged"].z, position["07_placed"].z, 0.01f);
    EXPECT_GT(size["09_pinched"].x, size["08_dragged"].x + 0.2f);  // the blinds stop at their widest
    // The second wall point dragged further along the facade; the product follows the wall.
    EXPECT_GT(secondPoint["10_second_point_edited"].x, secondPoint["09_pinched"].x + 0.1f);
    EXPECT_GT(position["10_second_point_edited"].x, position["09_pinched"].x);
  }
  std::ifstream in(data.path() / "analytics.jsonl");
  std::map<std::string, int> events, firstAt;
  std::vector<nlohmann::json> selected;
  int n = 0;
  for (std::string line; std::getline(in, line); ++n) {
    const auto j = nlohmann::json::parse(line);
    const std::string name = j["name"] == "screen_visit" ? j["parameters"]["screen_name"] : j["name"];
    ++events[name];
    if (!firstAt.count(name)) firstAt[name] = n;
    if (j["name"] == "screen_visit") visits.push_back(j["parameters"]["screen_name"]);
    if (j["name"] == "SelectProductFamily") family = j["parameters"]["id"];
    if (j["name"] == "SelectedProduct") selected.push_back(j["parameters"]);
  }
  // The second model and back, each with the family, the model's index and its title term.
  ASSERT_EQ(selected.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const auto& p = selected[static_cast<size_t>(i)];
    EXPECT_EQ(p["productControllerSelectedFamilyIdx"], GetParam().family);
    EXPECT_EQ(p["productControllerSelectedProductIdx"], 1 - i);
    EXPECT_EQ(p["productControllerSelectedProductTitle"], titles.at(static_cast<size_t>(1 - i)));
  }
  EXPECT_EQ(family, GetParam().family);
  const std::vector<std::string> flow = {"MainMenu",
                                         "TutorialFindGround",
                                         "FindGround",
                                         "TutorialPlacePoint",
                                         "FindFirstPoint",
                                         "FindSecondPoint",
                                         "TutorialPlaceProduct",
                                         "PlaceProduct",
                                         "TutorialEditProduct",
                                         "EditProduct",
                                         "EditSecondWallPoint",
                                         "EditProduct",
                                         "ProductTab",
                                         "PriceRequest",
                                         "ProductTab",
                                         "EditProduct",
                                         "ProductTab",
                                         "PriceRequest",
                                         "ProductTab"};
  std::vector<std::string> distinct;
  for (const auto& v : visits)
    if (distinct.empty() || distinct.back() != v) distinct.push_back(v);
  EXPECT_EQ(distinct, flow);
  // Two screenshots, the second one shared, both after the product screen's first visit.
  EXPECT_EQ(events["TrackTakeScreenshot"], 2);
  EXPECT_EQ(events["TrackShareScreenshot"], 1);
  EXPECT_GT(firstAt["TrackTakeScreenshot"], firstAt["ProductTab"]);
  EXPECT_GT(firstAt["TrackShareScreenshot"], firstAt["TrackTakeScreenshot"]);
  EXPECT_TRUE(std::filesystem::is_regular_file(data.path() / "Image.png"));
  // One price request: the typical run hands it to the mail program (recorded), the others,
  // without a relay in the settings, keep it in the outbox. Neither has left, so neither counts
  // as a sent mail.
  EXPECT_EQ(events["TrackSendEmail"], 0);
  const bool byMailProgram = std::string(GetParam().scenario) == "typical_run";
  size_t outbox = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(data.path() / "outbox", ec))
    outbox += e.is_regular_file();
  // The pergola's customer asked for a copy: the request and the copy, both with the picture.
  const bool withCopy = std::string(GetParam().scenario) == "pergolas";
  EXPECT_EQ(outbox, byMailProgram ? 0u : withCopy ? 2u : 1u);
  if (withCopy) {
    size_t copies = 0;
    for (const auto& e : std::filesystem::directory_iterator(data.path() / "outbox", ec)) {
      const std::string eml = platform::ReadFileBytes(e.path());
      SCOPED_TRACE(e.path().filename().string());
      EXPECT_NE(eml.find("Content-Type: multipart/mixed"), std::string::npos);
      const size_t jpeg = eml.find("Content-Type: image/jpeg");
      ASSERT_NE(jpeg, std::string::npos);
      // The part's base64 lines, up to the closing boundary.
      const size_t from = eml.find("\r\n\r\n", jpeg) + 4, to = eml.find("\r\n--", from);
      std::string b64;
      for (char c : eml.substr(from, to - from))
        if (c != '\r' && c != '\n') b64 += c;
      EXPECT_LE(b64.size() / 4 * 3, size_t{1} << 20) << "at most 1 MB";
      EXPECT_GT(b64.size(), 1000u);
      const bool copy = eml.find("To: kunde@example.org\r\n") != std::string::npos;
      copies += copy;
      if (copy) {
        EXPECT_EQ(eml.find("schattenwerk"), std::string::npos) << "the reseller's address shows nowhere";
        EXPECT_EQ(eml.find("\r\nCc:"), std::string::npos);
      }
    }
    EXPECT_EQ(copies, 1u);
  }
  std::ifstream opened(data.path() / "opened.txt");
  std::vector<std::string> links;
  for (std::string line; std::getline(opened, line);) links.push_back(line);
  ASSERT_EQ(links.size(), byMailProgram ? 1u : 0u);
  if (byMailProgram) {
    EXPECT_EQ(links[0].rfind("mailto:", 0), 0u) << links[0];
  }

  // At 9:00 and at 17:00 the shade lies on opposite sides of the product, well clear of its
  // middle.
  for (const Shade& c : GetParam().shades) {
    SCOPED_TRACE(std::string(c.morning) + " / " + c.afternoon);
    const float side[] = {ShadeSide(drawn[c.morning]), ShadeSide(drawn[c.afternoon])};
    EXPECT_GT(std::abs(side[0]), 40.f) << side[0];
    EXPECT_GT(std::abs(side[1]), 40.f) << side[1];
    EXPECT_LT(side[0] * side[1], 0.f) << side[0] << " " << side[1];
  }
  // A blind casts no shade on the wall: the sun's light on it changes with the hour.
  for (const Shade& c : GetParam().lights) {
    SCOPED_TRACE(std::string(c.morning) + " / " + c.afternoon);
    const Drawn &a = drawn[c.morning], &b = drawn[c.afternoon];
    EXPECT_GT(Count(a.product), 10000u);
    EXPECT_GT(glm::length(Mean(a.shown, a.product) - Mean(b.shown, b.product)), 0.03f);
  }
  // A movement at 0 and at 1: the product's outline differs, and so does what it and its
  // shade cover.
  for (const Movement& c : GetParam().movements) {
    SCOPED_TRACE(std::string(c.at0) + " / " + c.at1);
    const Drawn &a = drawn[c.at0], &b = drawn[c.at1];
    size_t either = 0, one = 0, changed = 0;
    for (size_t i = 0; i < a.product.size(); ++i) {
      either += a.product[i] || b.product[i];
      one += a.product[i] != b.product[i];
      if (a.product[i] || b.product[i] || a.shade[i] || b.shade[i]) {
        const int x = static_cast<int>(i) % a.shown.width, y = static_cast<int>(i) / a.shown.width;
        changed += glm::length(a.shown.At(x, y) - b.shown.At(x, y)) > 0.1f;
      }
    }
    EXPECT_GT(either, 10000u);
    if (c.outline) {
      EXPECT_GT(one, either / 20) << one << " of " << either;
    }
    EXPECT_GT(changed, a.product.size() / 100) << changed;
  }
  // A colour chosen in a set: its parts' pixels go most of the way to what the new material gives
  // in the same light.
  for (const Colour& c : GetParam().colours) {
    SCOPED_TRACE(std::string(c.before) + " / " + c.after + " set " + std::to_string(c.set));
    const Drawn &a = drawn[c.before], &b = drawn[c.after];
    const auto set = static_cast<size_t>(c.set);
    ASSERT_GT(Count(a.sets[set]), 2000u);
    ASSERT_GT(Count(b.sets[set]), 2000u);
    const Vec3 was = Mean(a.shown, a.sets[set]), is = Mean(b.shown, b.sets[set]);
    const Vec3 wore = a.setColour[set], wears = b.setColour[set];
    // Under the same light each channel scales with the material: what the new colour gives.
    // A picture holds no more than white.
    const Vec3 expected = glm::min(was * wears / wore, Vec3(1.f));
    EXPECT_GT(glm::length(is - was), 0.05f);
    EXPECT_LT(glm::length(is - expected), 0.5f * glm::length(was - expected))
        << "from " << Text(was) << " to " << Text(is) << ", expected " << Text(expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Families, FamilyRuns,
    ::testing::Values(Run{"typical_run",
                          1,
                          {{"17e_sun_0900", "17f_sun_1700"}},
                          {{"17c_movement_in", "17d_movement_out", true}},
                          {{"16_tab_sun", "17b_colours", 1}},
                          {}},
                      Run{"external_blinds",
                          0,
                          {},
                          {{"17c_slats_up", "17d_slats_down", true}},
                          {{"16_tab_sun", "17b_colours", 0}, {"16_tab_sun", "17b_colours", 1}},
                          {{"17e_sun_0900", "17f_sun_1700"}}},
                      Run{"pergolas",
                          2,
                          {{"17g_sun_0900", "17h_sun_1700"}},
                          {{"17c_lamellas_closed", "17d_lamellas_open", false},
                           {"17e_screen_slid_back", "17f_screen_slid_across", true}},
                          {{"16_tab_sun", "17b_colours", 0}, {"16_tab_sun", "17b_colours", 1}},
                          {}},
                      // The same steps in German: no step depends on the texts' language.
                      Run{"typical_run", 1, {}, {}, {}, {}, "de"}),
    [](const auto& info) { return info.param.Name(); });

}  // namespace
