/*
 * Finds where a photo of a house was taken from, using four marks on its wall, and can draw a
 * product onto that wall. RunPhoto checks the arguments, fills the preview request and checks the
 * output path before it reads the photo. The solve then runs on the photo, and its result is
 * passed on to the drawing, so that order is fixed. Without --out only the solve happens and no
 * renderer is started. Measurements go to stdout, notes and errors to stderr.
 */
#include "main/photo_command.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "composition/photo_preview.h"
#include "main/commands.h"
#include "platform/photo/photo.h"
#include "platform/photo/photo_file.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/png.h"
#include "platform/render/render_error.h"
#include "platform/storage/files.h"

namespace parvel {

namespace {

struct PhotoOptions {
  // Filled in two steps: the product options are bound to it directly, while the marks, schemes,
  // place and wall width wait in the fields below until RunPhoto has checked or converted them.
  PhotoPreviewRequest request;
  std::string photo;
  std::vector<double> marks;
  double wallWidthCm = 0.0;
  std::vector<std::string> schemes;
  // Optional because 0 is a real answer here (north, the equator, the prime meridian). An unset
  // value tells the preview that the user gave none.
  std::optional<float> facing;
  std::optional<double> latitude;
  std::optional<double> longitude;
  std::string out;
};

int RunPhoto(PhotoOptions& o) {
  constexpr const char* kName = "parvel photo: ";
  // Parsing checks each number's range but not how many there are, and the loop further down reads
  // eight by index.
  if (o.marks.size() != 8) {
    std::cerr << kName
              << "--marks wants X1,Y1,X2,Y2,X3,Y3,X4,Y4 (foot left, foot right, top right, top left), not "
              << o.marks.size() << " numbers\n";
    return 2;
  }
  // True when exactly one of the two was given; both or neither is fine.
  if (o.latitude.has_value() != o.longitude.has_value()) {
    std::cerr << kName << "--lat and --lon go together\n";
    return 2;
  }
  // Writes the parsed pairs straight into the request, so a false result must end the run before
  // the request is used.
  if (std::string error; !ParseSchemes(o.schemes, o.request.product.schemes, error)) {
    std::cerr << kName << error << "\n";
    return 2;
  }
  auto& q = o.request;
  const auto& p = q.product;
  q.photo = o.photo;
  // Pairs up the flat list: numbers 0 and 1 make the first mark, 6 and 7 the fourth. The order of
  // the corners is kept as typed, so it has to be the one the option text names.
  for (size_t i = 0; i < 4; ++i) q.marks[i] = glm::dvec2(o.marks[2 * i], o.marks[2 * i + 1]);
  // Centimetres on the command line, metres in the request: 350 becomes 3.5.
  q.wallWidth = o.wallWidthCm / 100.0;
  q.facing = o.facing;
  q.latitude = o.latitude;
  q.longitude = o.longitude;

  // Stays empty when no picture is wanted.
  std::unique_ptr<platform::gles::GlesBackend> backend;
  const std::filesystem::path out(o.out);
  if (!o.out.empty()) {
    // A bare file name has no parent path; it is written to the current folder.
    const auto folder = out.has_parent_path() ? out.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
      std::cerr << kName << "cannot write " << out.string() << ": the folder " << folder.string()
                << " does not exist\n";
      return 1;
    }
    if (!out.has_filename()) {
      std::cerr << kName << "cannot write " << out.string() << ": it names a folder, not a file\n";
      return 1;
    }
    try {
      platform::RequireRegularFileTarget(out);
    } catch (const platform::FileError& e) {
      std::cerr << kName << e.what() << "\n";
      return 1;
    }
  }
  PhotoPreviewResult r;
  // The read target depends on --out: the picture's size when one is drawn, a fixed target when
  // only the camera is solved.
  try {
    // Read once at the picture's size; the photo and its marks are checked before the renderer
    // starts.
    const platform::Photo photo = platform::ReadPhotoFile(
        q.photo, o.out.empty() ? platform::PhotoTarget{0, 0, 64} : PictureTarget(p.width, p.height));
    // Must come before the drawing, which takes this result and the same photo. It also makes bad
    // marks fail before a renderer is started.
    r = SolvePhotoPreview(q, photo);
    if (!o.out.empty()) {
      // Separate from the outer try so that a renderer that will not start is not reported as
      // trouble with the photo.
      try {
        backend = std::make_unique<platform::gles::GlesBackend>();
      } catch (const platform::RenderError& e) {
        std::cerr << kName << "cannot start the renderer: " << e.what() << "\n";
        return 1;
      }
      DrawPhotoPreview(q, photo, r, *backend);
    }
  } catch (const platform::PhotoError& e) {
    std::cerr << kName << e.what() << "\n";
    return 1;
  }
  for (const auto& note : r.notes) std::cerr << kName << "note: " << note << "\n";
  const auto& s = r.solve;
  // Fixed labels and decimals keep the two lines easy to read by a script: a camera height of 1.6
  // prints as height=1.600.
  std::cout << fmt::format(
                   "camera height={:.3f} distance={:.3f} pitch={:.2f} yaw={:.2f} roll={:.2f} focal35={:.1f} "
                   "residual={:.2f}\n",
                   s.cameraHeight, s.distance, s.pitch, s.yaw, s.roll, s.focal35, s.residual)
            << fmt::format("wall height={:.3f}\n", s.wallHeight);
  if (!o.out.empty()) {
    platform::WritePng(r.picture.image, out);
    std::cout << "wrote " << out.string() << " (" << r.picture.image.width << " x " << r.picture.image.height
              << ", size " << r.picture.size.x << " x " << r.picture.size.y << " x " << r.picture.size.z
              << " m";
    // These notes come from drawing the product and join the "wrote" line; those printed above
    // came with the solve.
    for (const auto& note : r.picture.notes) std::cout << "; " << note;
    std::cout << ")\n";
  }
  return 0;
}

}  // namespace

void AddPhotoCommand(CLI::App& cli) {
  auto* cmd = cli.add_subcommand(
      "photo",
      "Solve the camera of a photo of a house from four marks on its wall, and draw the product on it");
  AddLogOptions(*cmd);
  auto o = std::make_shared<PhotoOptions>();
  // A shorthand into the shared options. The options bound through it stay valid after this
  // function returns, because the callback holds `o`.
  auto& p = o->request.product;
  cmd->add_option("photo", o->photo, "The photo: a JPEG or PNG file")->required();
  // The range goes below zero and far beyond usual photo sizes, so a mark may lie outside the
  // picture.
  cmd->add_option(
         "--marks", o->marks,
         "X1,Y1,X2,Y2,X3,Y3,X4,Y4: the wall's foot left, foot right, top right and top left, in pixels "
         "of the upright photo from its top left")
      ->delimiter(',')
      ->required()
      ->check(NumberRange(-1e6, 1e6));
  cmd->add_option("--wall-width", o->wallWidthCm, "Width between the two foot marks in centimetres")
      ->required()
      ->check(NumberRange(1, 100000));
  cmd->add_option(
         "--facing", o->facing,
         "Where the wall's face looks, degrees from north (default: from the photo's EXIF, else south)")
      ->check(NumberRange(0, 360));
  cmd->add_option("--lat", o->latitude, "Latitude of the house in degrees (default: the photo's GPS)")
      ->check(NumberRange(-90, 90));
  cmd->add_option("--lon", o->longitude, "Longitude of the house in degrees")->check(NumberRange(-180, 180));
  cmd->add_option("--family", p.family, "Product family index (0 external blinds, 1 awnings, 2 pergolas)")
      ->check(CLI::Range(0, 1000));
  cmd->add_option("--product", p.product, "Product index within the family")->check(CLI::Range(0, 1000));
  cmd->add_option("--scheme", o->schemes, "Colour scheme of a colour set, SET=IDX (repeatable)");
  cmd->add_option("--day", p.dayOfYear, "Day of the year, 1 for 1 January")->check(NumberRange(1, 366));
  cmd->add_option("--time", p.timeInHours, "Local clock time in hours")->check(NumberRange(0, 24));
  cmd->add_option("--out", o->out, "PNG file to write: the photo with the product on the marked wall");
  cmd->add_option("--width", p.width,
                  "Picture width in pixels (default: the photo's, at most 2048 on the long side)")
      ->check(CLI::Range(1, 8192));
  cmd->add_option("--height", p.height, "Picture height in pixels")->check(CLI::Range(1, 8192));
  cmd->add_option("--content", p.contentRoot, "Content folder");
  // Runs while the command line is parsed and cannot return a status, so the result goes through
  // SetExitCode.
  cmd->callback([o] {
    try {
      SetExitCode(RunPhoto(*o));
    } catch (const std::exception& e) {
      std::cerr << "parvel photo: " << e.what() << "\n";
      SetExitCode(1);
    }
  });
}

}  // namespace parvel
