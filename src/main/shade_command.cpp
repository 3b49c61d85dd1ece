/*
 * Sets up the `shade` subcommand, which works out how long a product shades the terrace over a
 * day. RunShade checks the options, runs the study on a preview scene and prints the area of each
 * band. It then lays the resulting map on the ground of the same scene and writes a PNG with a
 * legend and, if given, a seat marker. On request, a second, smaller scene is rendered once per
 * time slot between sunrise and sunset for an animated WebP. Both scenes share one backend and
 * take the camera position from the study's terrace.
 */
#include "main/shade_command.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "composition/product_preview.h"
#include "composition/shade_study.h"
#include "main/commands.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/png.h"
#include "platform/render/render_error.h"
#include "platform/render/ui_draw_list.h"
#include "platform/render/webp_animation.h"
#include "platform/services/localization.h"
#include "platform/storage/files.h"

namespace parvel {

namespace {

// Positions in the overlay are in pixels with y growing upwards from the foot of the picture, so
// lo is the lower left corner.
platform::UiRect Rect(const platform::Vec2& lo, const platform::Vec2& hi, const platform::Vec4& color) {
  platform::UiRect r;
  r.min = lo;
  r.max = hi;
  r.color = color;
  return r;
}

// The three lists stay empty when their option is absent; RunShade checks their lengths, as the
// parser only checks the single numbers. The time is optional because 0 is a valid hour and can't
// stand for "not given".
struct ShadeOptions {
  ProductPreviewRequest request;
  std::vector<float> size;
  std::vector<float> seat;
  std::vector<float> terrace;
  float cell = 0.05f;
  int step = 15;
  std::optional<float> time;
  std::string language = "en";
  std::string out;
  std::string animation;
};

// A panel at the foot of the picture: the title and the four bands, sized to the picture so that
// it reads on a phone held upright.
void AddLegend(platform::UiDrawList& ui, int width, int height, const std::string& title) {
  // The scale is 1 for a picture of 1080 x 1920. A wide picture is measured by its height: 1920 x
  // 1080 gives min(1920, 607) / 1080, about 0.56, so the panel doesn't grow with the extra width.
  const float u = static_cast<float>(std::min(width, height * 9 / 16)) / 1080.f;
  const float margin = 36.f * u, pad = 28.f * u, font = 50.f * u, swatch = 64.f * u;
  // The height is made up of three gaps, one line of text and the row of swatches: at scale 1, 84
  // + 65 + 64 = 213 pixels.
  const float panelH = pad * 3.f + font * 1.3f + swatch;
  ui.AddRect(
      Rect({margin, margin}, {static_cast<float>(width) - margin, margin + panelH}, {1.f, 1.f, 1.f, 0.88f}));
  platform::UiText t;
  // The title starts above the swatch row and the gap over it, which leaves it exactly the 1.3
  // font heights allowed for in the panel's height.
  t.min = {margin + pad, margin + pad * 2.f + swatch};
  t.max = {static_cast<float>(width) - margin - pad, margin + panelH - pad};
  t.runs = {{title, true}};
  t.fontSize = font;
  t.color = {0.08f, 0.1f, 0.2f, 1.f};
  ui.AddText(t);
  // Four equal columns inside the padding: a picture 1080 wide at scale 1 gives (1080 - 128) / 4 =
  // 238 pixels each, for swatch and name together.
  const float cellW = (static_cast<float>(width) - 2.f * (margin + pad)) / 4.f;
  for (int b = 0; b < 4; ++b) {
    const float x = margin + pad + cellW * static_cast<float>(b);
    platform::Vec4 c = ShadeBandColor(b);
    // The swatch is drawn opaque whatever alpha the band's colour carries, so that the panel does
    // not tint it.
    c.w = 1.f;
    ui.AddRect(Rect({x, margin + pad}, {x + swatch, margin + pad + swatch}, c));
    platform::UiText l;
    l.min = {x + swatch + 12.f * u, margin + pad};
    l.max = {x + cellW, margin + pad + swatch};
    l.runs = {{ShadeBandName(b), false}};
    l.fontSize = font * 0.85f;
    l.color = t.color;
    l.wrap = false;
    ui.AddText(l);
  }
}

// The seat: a white ring with a dark heart where it is seen.
void AddSeatMarker(platform::UiDrawList& ui, const platform::Vec2& pixel, int width, int height) {
  const float u = static_cast<float>(std::min(width, height * 9 / 16)) / 1080.f;
  // The pixel counts down from the top while the overlay counts up from the foot, so y is flipped
  // here. Without this the marker would sit mirrored in the upper or lower half.
  const platform::Vec2 at(pixel.x, static_cast<float>(height) - pixel.y);
  const float outer = 26.f * u, inner = 14.f * u;
  // The larger square goes in first so that the smaller one lies on top of it and leaves a white
  // border.
  for (const auto& [half, color] :
       {std::pair{outer, platform::Vec4(1.f)}, std::pair{inner, platform::Vec4(0.85f, 0.2f, 0.1f, 1.f)}}) {
    platform::UiRect r = Rect(at - half, at + half, color);
    // Turned by 45 degrees about its own centre, each square becomes a diamond standing on the
    // seat's point.
    r.rotation = 45.f;
    r.pivot = at;
    ui.AddRect(r);
  }
}

void AddClockLabel(platform::UiDrawList& ui, int width, int height, const std::string& text) {
  const float u = static_cast<float>(std::min(width, height * 9 / 16)) / 1080.f;
  // In the animation's 540 x 960 the scale is 0.5: a box of 150 x 55 pixels, centred from x = 195,
  // with its top edge at 940.
  const float h = 110.f * u, w = 300.f * u, top = static_cast<float>(height) - 40.f * u;
  const float left = (static_cast<float>(width) - w) * 0.5f;
  ui.AddRect(Rect({left, top - h}, {left + w, top}, {0.f, 0.f, 0.f, 0.55f}));
  platform::UiText t;
  t.min = {left, top - h};
  t.max = {left + w, top};
  t.runs = {{text, true}};
  t.fontSize = 72.f * u;
  t.color = {1.f, 1.f, 1.f, 1.f};
  t.align = platform::TextAlign::Center;
  t.wrap = false;
  ui.AddText(t);
}

// Where the customer stands to see the terrace: on the lawn just past it at eye height, looking
// down at it, so that the product and the whole depth of the map show.
void LookAtTerrace(ProductPreviewScene& scene, const ShadeStudy& s) {
  // The origin is a corner of the terrace at the wall, so half the width to the right gives the
  // middle of the wall's edge. For 6 x 6 metres the eye is 8 m out and 1.7 m up, aimed at a point
  // 1.8 m out and 0.3 m up.
  const platform::Vec3 foot = s.origin + s.right * (s.size().x * 0.5f);
  const platform::Vec3 eye = foot + s.outward * (s.size().y + 2.f) + platform::math::kUp * 1.7f;
  scene.LookFrom(eye, foot + s.outward * (s.size().y * 0.3f) + platform::math::kUp * 0.3f);
}

int RunShade(ShadeOptions& o) {
  const char* me = "parvel shade: ";
  if (!o.size.empty()) {
    if (o.size.size() != 3) {
      std::cerr << me << "--size wants W,H,D in metres\n";
      return 2;
    }
    o.request.size = platform::Vec3(o.size[0], o.size[1], o.size[2]);
  }
  // Seat and terrace are overwritten only if given; otherwise the study's own defaults apply.
  ShadeStudyOptions study;
  study.cell = o.cell;
  study.stepMinutes = o.step;
  if (!o.terrace.empty()) {
    if (o.terrace.size() != 2) {
      std::cerr << me << "--terrace wants W,D in metres\n";
      return 2;
    }
    study.terrace = {o.terrace[0], o.terrace[1]};
  }
  if (!o.seat.empty()) {
    if (o.seat.size() != 2) {
      std::cerr << me << "--seat wants X,Z in metres (right of the product's middle, out from the wall)\n";
      return 2;
    }
    study.seat = platform::Vec2(o.seat[0], o.seat[1]);
  }
  {
    std::error_code ec;
    if (!std::filesystem::is_directory(o.request.contentRoot, ec)) {
      std::cerr << me << "--content " << o.request.contentRoot.string() << ": no such folder\n";
      return 2;
    }
  }
  platform::Localization loc(o.request.contentRoot / "localization", o.language);
  // A language other than the one asked for means that its texts were not found. Going on would
  // print the read-out in the wrong language.
  if (loc.language() != o.language) {
    std::cerr << me << "no texts in the language '" << o.language << "'\n";
    return 2;
  }
  const std::filesystem::path out(o.out), animation(o.animation);
  try {
    // Both targets are tested before the renderer starts and the study runs, so that an unwritable
    // path is reported before the long work and not after it.
    platform::RequireWritableTarget(out);
    if (!o.animation.empty()) platform::RequireWritableTarget(animation);
  } catch (const platform::FileError& e) {
    std::cerr << me << e.what() << "\n";
    return 1;
  }
  // Declared ahead of both scenes, which are given a reference to it, so it outlives them.
  std::unique_ptr<platform::gles::GlesBackend> backend;
  try {
    backend = std::make_unique<platform::gles::GlesBackend>();
  } catch (const platform::RenderError& e) {
    std::cerr << me << "cannot start the renderer: " << e.what() << "\n";
    return 1;
  }

  ProductPreviewScene scene(o.request, *backend);
  // The study is given the scene itself, so the time of day, the ground map and the camera for the
  // picture are all set after it.
  const ShadeStudy s = StudyShade(scene, study);
  for (const auto& note : scene.result().notes) std::cout << "note: " << note << "\n";
  for (int b = 0; b < 4; ++b)
    std::cout << loc.Format("SHADE_BAND_AREA",
                            {{"band", ShadeBandName(b)},
                             {"area", fmt::format("{:.2f}", s.bandArea[static_cast<size_t>(b)])}})
              << "\n";
  if (study.seat) std::cout << ShadeSeatSentence(s, loc) << "\n";

  // The map on the ground, from the customer's spot, at the chosen hour (or midway through the sun).
  const float pictureTime = o.time.value_or(s.sunRises ? (s.sunrise + s.sunset) * 0.5f : 12.f);
  scene.SetTimeOfDay(pictureTime);
  scene.ShowOnGround(ShadeMapTexture(s), s.centre(), s.size());
  LookAtTerrace(scene, s);
  platform::UiDrawList ui;
  if (study.seat)
    AddSeatMarker(
        ui,
        scene.PixelOf(s.origin + s.right * (study.seat->x + s.size().x * 0.5f) + s.outward * study.seat->y),
        o.request.width, o.request.height);
  AddLegend(ui, o.request.width, o.request.height, loc.Translate("SHADE_LEGEND_TITLE"));
  scene.SetOverlay(&ui);
  scene.RenderFrame();
  platform::WritePng(scene.Capture(), out);
  // The scene was given a pointer to the list, which is destroyed before the scene is; taking it
  // back leaves no pointer to a dead object.
  scene.SetOverlay(nullptr);
  std::cout << "wrote " << out.string() << "\n";

  if (!o.animation.empty()) {
    // The day at the size of a phone's story, in about ten seconds.
    constexpr int kWidth = 540, kHeight = 960;
    // A copy with only the picture size changed, so product, day and place are the same as in the
    // study.
    ProductPreviewRequest small = o.request;
    small.width = kWidth;
    small.height = kHeight;
    ProductPreviewScene day(small, *backend);
    LookAtTerrace(day, s);
    const auto slots = s.sunRises ? ShadeSlots(s.sunrise, s.sunset, o.step) : std::vector<ShadeSlot>{};
    // The picture has already been written by now; the exit code of 1 concerns only the animation
    // that was asked for.
    if (slots.empty()) {
      std::cerr << me << "no sun on this day: no animation written\n";
      return 1;
    }
    platform::WebpAnimation webp(kWidth, kHeight);
    // Ten seconds are shared among the frames, but none is shorter than 40 ms. 60 slots get 166 ms
    // each; 900 slots would get 11 and are held at 40, which makes the film 36 s long.
    const int ms = std::max(40, static_cast<int>(10000 / slots.size()));
    platform::UiDrawList label;
    // The overlay is handed over once; the loop then empties and refills the same list, so each
    // frame shows only its own time.
    day.SetOverlay(&label);
    double encode = 0.0;
    for (const ShadeSlot& slot : slots) {
      // Light and label both use the middle of the slot, so the clock in the picture matches the
      // shadow beside it.
      day.SetTimeOfDay(slot.middle());
      label.Clear();
      AddClockLabel(label, kWidth, kHeight, ShadeClock(slot.middle()));
      day.RenderFrame();
      const auto picture = day.Capture();
      // The clock runs only around the encoder, so the time printed at the end leaves out
      // rendering and capture.
      const auto start = std::chrono::steady_clock::now();
      webp.Add(picture, ms);
      encode += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Finishing can take encoding time as well, so it is added to the sum.
    const auto start = std::chrono::steady_clock::now();
    const std::string bytes = webp.Finish();
    encode += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    platform::WriteFileAtomically(animation, bytes);
    std::cout << fmt::format("wrote {} ({} frames, {:.1f} MB, encoded in {:.1f} s)\n", animation.string(),
                             webp.frames(), static_cast<double>(bytes.size()) / 1e6, encode);
  }
  return 0;
}

}  // namespace

void AddShadeCommand(CLI::App& cli) {
  auto* cmd = cli.add_subcommand(
      "shade", "Hours of a product's shade on the terrace over a day, as a map on the picture of the scene");
  AddLogOptions(*cmd);
  // The options write into this struct, and many of them directly into its preview request, whose
  // initial values are thus the defaults. The callback's copy keeps it alive after this function
  // returns.
  auto o = std::make_shared<ShadeOptions>();
  cmd->add_option("--family", o->request.family,
                  "Product family index (0 external blinds, 1 awnings, 2 pergolas)")
      ->required();
  cmd->add_option("--product", o->request.product, "Product index within the family")->required();
  // The delimiter lets one argument carry several numbers, as in 3,2.5,1.5. The range applies to
  // each number; that there are three of them is checked in RunShade.
  cmd->add_option("--size", o->size, "Width, height and depth in metres (default: the model's default)")
      ->delimiter(',')
      ->check(NumberRange(0, 100));
  cmd->add_option("--movement", o->request.movement,
                  "Every movement of the model at this value, 0 to 1 (default 1: all the way out)")
      ->check(NumberRange(0, 1));
  cmd->add_option("--day", o->request.dayOfYear, "Day of the year, 1 for 1 January (default 172, 21 June)")
      ->check(NumberRange(1, 366));
  cmd->add_option(
         "--seat", o->seat,
         "A seat on the terrace: metres right of the product's middle (facing the wall), out from the wall")
      ->delimiter(',')
      ->check(NumberRange(-1000, 1000));
  // The lower limit keeps both sides of the terrace above zero, as the cell size below is kept
  // too, so the study never gets an empty area or step from here.
  cmd->add_option("--terrace", o->terrace, "Terrace in front of the product, W,D metres (default 6,6)")
      ->delimiter(',')
      ->check(NumberRange(0.01, 200));
  cmd->add_option("--cell", o->cell, "Cell size in metres (default 0.05)")->check(NumberRange(0.005, 10));
  cmd->add_option("--step", o->step, "Minutes between samples of the sun (default 15)")
      ->check(CLI::Range(1, 60));
  cmd->add_option("--lat", o->request.latitude, "Latitude in degrees, north positive (default: the yard's)")
      ->check(NumberRange(-90, 90));
  cmd->add_option("--lon", o->request.longitude, "Longitude in degrees, east positive (default: the yard's)")
      ->check(NumberRange(-180, 180));
  cmd->add_option("--facing", o->request.facing,
                  "Where the wall faces, degrees from north (180 south; default: the yard's)")
      ->check(NumberRange(0, 360));
  cmd->add_option("--time", o->time,
                  "Clock time of the map's picture in hours (default: the middle of the sun)")
      ->check(NumberRange(0, 24));
  cmd->add_option("--lang", o->language, "Language of the read-out (en, de)");
  cmd->add_option("--width", o->request.width, "Picture width in pixels")->check(CLI::Range(1, 8192));
  cmd->add_option("--height", o->request.height, "Picture height in pixels")->check(CLI::Range(1, 8192));
  cmd->add_option("--content", o->request.contentRoot, "Content folder");
  cmd->add_option("--out", o->out, "PNG file of the map to write")->required();
  cmd->add_option("--animation", o->animation, "Animated WebP file of the day to write (540 x 960)");
  // Whatever RunShade does not catch itself, such as an error while rendering or writing the
  // picture, ends here as exit code 1 with its message.
  cmd->callback([o] {
    try {
      SetExitCode(RunShade(*o));
    } catch (const std::exception& e) {
      std::cerr << "parvel shade: " << e.what() << "\n";
      SetExitCode(1);
    }
  });
}

}  // namespace parvel
