/*
 * Draws one product of the catalogue on the default yard and writes it as a PNG, or as a square
 * icon cut out around the product. RunRender completes the request from the raw scheme and size
 * texts, then checks the content folder and the target file, and only then starts the renderer.
 * The icon is cut from the finished picture, using the pixel bounds that came back with it.
 * Unusable arguments give status 2, a bad target or a failed run gives 1.
 */
#include "main/render_command.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "composition/product_preview.h"
#include "main/commands.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/png.h"
#include "platform/render/render_error.h"
#include "platform/storage/files.h"

namespace parvel {

namespace {

struct RenderOptions {
  ProductPreviewRequest request;
  // Kept as typed until RunRender has checked them; the other product settings are bound directly
  // to the request.
  std::vector<std::string> schemes;
  std::vector<float> size;
  std::string out;
  int icon = 0;  // 0: the whole picture
};

// A square around the product with a margin, shrunk to side x side pixels.
platform::RgbImage ProductIcon(const ProductPreviewResult& r, int side) {
  // The bounds may reach past the picture when the product is partly out of view, so they are
  // first cut down to what was drawn.
  const platform::Vec2 lo = glm::max(r.productPixelMin, platform::Vec2(0.f));
  const platform::Vec2 hi = glm::min(r.productPixelMax, platform::Vec2(static_cast<float>(r.image.width),
                                                                       static_cast<float>(r.image.height)));
  const platform::Vec2 mid = (lo + hi) * 0.5f;
  // Half the square's edge: 0.55 instead of 0.5 of the longer side leaves a margin. A product of
  // 400 x 200 pixels gives 220, so an edge of 440 with 20 pixels to spare at either end of the
  // long side.
  const float half = std::max(hi.x - lo.x, hi.y - lo.y) * 0.55f;
  // Near the left or top border the square is moved inwards rather than cut: a middle at 100 with
  // a half of 220 starts at 0, and the product then sits off centre.
  const int x = static_cast<int>(std::clamp(mid.x - half, 0.f, static_cast<float>(r.image.width)));
  const int y = static_cast<int>(std::clamp(mid.y - half, 0.f, static_cast<float>(r.image.height)));
  // One edge for both directions keeps the crop square. At the right or bottom border it shrinks
  // instead: starting at x 900 in a picture 1080 wide, it can be at most 180.
  const int edge = std::min({static_cast<int>(half * 2.f), r.image.width - x, r.image.height - y});
  return r.image.Cropped(x, y, edge, edge).Scaled(side, side);
}

int RunRender(RenderOptions& o) {
  if (std::string error; !ParseSchemes(o.schemes, o.request.schemes, error)) {
    std::cerr << "parvel render: " << error << "\n";
    return 2;
  }
  // No --size leaves the request's size untouched, which stands for the model's default.
  if (!o.size.empty()) {
    if (o.size.size() != 3) {
      std::cerr << "parvel render: --size wants W,H,D in metres\n";
      return 2;
    }
    o.request.size = platform::Vec3(o.size[0], o.size[1], o.size[2]);
  }
  {
    // These overloads report through `ec` instead of throwing, so a folder that cannot be examined
    // ends in the message below and status 2.
    std::error_code ec;
    const auto& content = o.request.contentRoot;
    if (content.empty() || !std::filesystem::is_directory(content, ec)) {
      std::cerr << "parvel render: --content " << content.string() << ": "
                << (content.empty()                        ? "a folder is needed"
                    : std::filesystem::exists(content, ec) ? "it is not a folder"
                                                           : "no such folder")
                << "\n";
      return 2;
    }
  }
  const std::filesystem::path out(o.out);
  // Refused before the picture costs anything: a folder or a device of that name is not replaced,
  // and a folder that is missing, read-only or takes no files is named as such.
  try {
    platform::RequireWritableTarget(out);
    platform::RemoveStaleTemporariesOf(out);
  } catch (const platform::FileError& e) {
    std::cerr << "parvel render: " << e.what() << "\n";
    return 1;
  }
  std::unique_ptr<platform::gles::GlesBackend> backend;
  // Covers the start only. Errors from drawing or writing reach the callback, which also sets
  // status 1 but prints them without this wording.
  try {
    backend = std::make_unique<platform::gles::GlesBackend>();
  } catch (const platform::RenderError& e) {
    std::cerr << "parvel render: cannot start the renderer: " << e.what() << "\n";
    return 1;
  }
  // Not const, because the icon replaces the image in place. The bounds still refer to the full
  // picture, so the icon has to be cut before they are used for anything else.
  ProductPreviewResult r = RenderProductPreview(o.request, *backend);
  if (o.icon > 0) r.image = ProductIcon(r, o.icon);
  // Writes whichever image is in `r` by now, so with --icon 64 both the file and the line below
  // say 64 x 64.
  platform::WritePng(r.image, out);
  // One line: what was written, and any size that had to be clamped.
  std::cout << "wrote " << out.string() << " (" << r.image.width << " x " << r.image.height << ", size "
            << r.size.x << " x " << r.size.y << " x " << r.size.z << " m";
  for (const auto& note : r.notes) std::cout << "; " << note;
  std::cout << ")\n";
  return 0;
}

}  // namespace

void AddRenderCommand(CLI::App& cli) {
  auto* cmd =
      cli.add_subcommand("render", "Write a preview picture of a product on the facade of the default yard");
  AddLogOptions(*cmd);
  // Shared with the callback: parsing fills it after this function has returned.
  auto o = std::make_shared<RenderOptions>();
  cmd->add_option("--family", o->request.family,
                  "Product family index (0 external blinds, 1 awnings, 2 pergolas)")
      ->required();
  cmd->add_option("--product", o->request.product, "Product index within the family")->required();
  cmd->add_option("--scheme", o->schemes, "Colour scheme of a colour set, SET=IDX (repeatable)");
  // Three numbers in one argument, split at commas. The range applies to each number, the count is
  // left to RunRender.
  cmd->add_option("--size", o->size, "Width, height and depth in metres (default: the model's default)")
      ->delimiter(',')
      ->check(NumberRange(0, 100));
  cmd->add_option("--movement", o->request.movement,
                  "Every movement of the model at this value, 0 to 1 (default 1, as the app first shows it)")
      ->check(NumberRange(0, 1));
  cmd->add_option("--day", o->request.dayOfYear, "Day of the year, 1 for 1 January")
      ->check(NumberRange(1, 366));
  cmd->add_option("--time", o->request.timeInHours, "Local clock time in hours")->check(NumberRange(0, 24));
  cmd->add_option("--width", o->request.width, "Picture width in pixels")->check(CLI::Range(1, 8192));
  cmd->add_option("--height", o->request.height, "Picture height in pixels")->check(CLI::Range(1, 8192));
  cmd->add_option("--content", o->request.contentRoot, "Content folder");
  cmd->add_option("--out", o->out, "PNG file to write")->required();
  cmd->add_flag("--frame", o->request.frameProduct,
                "Look at the product from close by instead of from the yard");
  // The range starts at 8, so 0 cannot be typed; it is only the default that means the whole
  // picture.
  cmd->add_option("--icon", o->icon, "Write a square icon of this many pixels around the product")
      ->check(CLI::Range(8, 1024));
  cmd->callback([o] {
    try {
      SetExitCode(RunRender(*o));
    } catch (const std::exception& e) {
      std::cerr << "parvel render: " << e.what() << "\n";
      SetExitCode(1);
    }
  });
}

}  // namespace parvel
