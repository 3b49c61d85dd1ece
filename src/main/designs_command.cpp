/*
 * Lists the designs kept in a data folder, prints one as JSON, or draws one to a PNG. The
 * subcommand's callback hands the parsed options to Run, which opens a DesignStore and picks one
 * path: drawing first, then printing, then listing. Drawing turns the stored names and indices
 * into a preview request by looking them up in the catalogue, then sends it to the product or the
 * photo preview. Exit status 2 means unusable arguments and 1 means the work failed; exceptions
 * from deeper calls end in the callback as status 1.
 */
#include "main/designs_command.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "composition/photo_preview.h"
#include "composition/product_preview.h"
#include "designs/design_store.h"
#include "main/commands.h"
#include "platform/content/asset_database.h"
#include "platform/log/terminal.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/png.h"
#include "platform/render/render_error.h"
#include "platform/storage/files.h"
#include "product/color_scheme.h"
#include "product/product.h"
#include "product/product_family.h"
#include "product/product_types.h"
#include "sun/date_time.h"

namespace parvel {

namespace {

namespace fs = std::filesystem;

struct DesignsOptions {
  std::string data;
  std::string show;
  std::string render;
  std::string out;
  int width = 1080;
  int height = 1920;
  // Width and height hold defaults, so their values cannot tell whether the user gave them. The
  // callback sets this from the option counts, and only photo designs read it.
  bool sizeAsked = false;
};

std::vector<fs::path> CatalogueFiles(const fs::path& content) {
  std::vector<fs::path> files;
  // Looks at the folder itself, not at subfolders. A missing catalogue folder throws here, and the
  // callback reports it.
  for (const auto& e : fs::directory_iterator(content / "catalogue"))
    if (e.is_regular_file() && e.path().filename().string().ends_with(".assets.json"))
      files.push_back(e.path());
  // Colours and movements before the families that name them.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    // When just one of the two is the families file, `a` goes first exactly if `b` is that file.
    // The rest go by path, because directory order is unspecified: "a", "families", "movements"
    // becomes "a", "movements", "families".
    const bool fa = a.filename() == "families.assets.json", fb = b.filename() == "families.assets.json";
    return fa != fb ? fb : a < b;
  });
  return files;
}

// The design as `render` draws a product: its family and model, its colours, its size, its
// movement and its hour, by the catalogue's indices. std::invalid_argument for what the catalogue
// no longer has.
ProductPreviewRequest PreviewOf(const Design& d) {
  ProductPreviewRequest q;
  // The database lives only for this call, so the request carries plain indices out of it and no
  // reference to a family, product or scheme.
  platform::AssetDatabase db(q.contentRoot);
  RegisterProductTypes(db);
  for (const auto& f : CatalogueFiles(q.contentRoot)) db.LoadAssetFile(f);
  const auto families = db.All<ProductFamily>();
  if (d.family < 0 || static_cast<size_t>(d.family) >= families.size())
    throw std::invalid_argument("the catalogue has no product family " + std::to_string(d.family));
  const ProductFamily& family = *families[static_cast<size_t>(d.family)];
  q.family = d.family;
  // -1 stands for not found until the loop meets the stored model name. The loop does not stop at
  // a match, so of two equal names the later index wins.
  q.product = -1;
  for (int i = 0; i < family.productsCount(); ++i)
    if (family.GetType(i) == d.model) q.product = i;
  if (q.product < 0) throw std::invalid_argument("the catalogue has no model " + d.model);
  const Product& product = *family.GetProduct(q.product);
  // Stored colours are names, while the request wants (set, scheme) index pairs. A scheme found
  // third in the second set becomes (1, 2). A name that matches nothing adds no pair and raises no
  // error.
  for (const DesignColor& c : d.colors)
    for (int s = 0; s < product.colorSchemesSetsCount(); ++s) {
      if (product.GetColorSchemesSetName(s) != c.set) continue;
      const auto& schemes = product.GetColorSchemes(s);
      for (size_t k = 0; k < schemes.size(); ++k)
        if (schemes[k]->schemeName() == c.scheme) q.schemes.emplace_back(s, static_cast<int>(k));
    }
  q.size = d.size;
  // The preview moves every part alike: the first movement's value stands for them.
  if (!d.movements.empty()) q.movement = std::clamp(d.movements.front().value, 0.f, 1.f);
  // Sixteen characters are a date (10), a separator (1) and hours with minutes (5), so the seconds
  // are added before parsing. When the text cannot be parsed, the request keeps its own day and
  // hour.
  if (auto t = DateTime::Parse(d.sunDateTime.size() == 16 ? d.sunDateTime + ":00" : d.sunDateTime)) {
    q.dayOfYear = t->dayOfYear();
    // Hours as a decimal number, seconds dropped: 14:30 gives 14.5.
    q.timeInHours = static_cast<float>(t->hour) + static_cast<float>(t->minute) / 60.f;
  }
  return q;
}

// Goes from cheap to costly: the target path, then the stored design, then the catalogue, then the
// renderer, and the file is written last. A bad path or an outdated design is therefore reported
// before any drawing starts.
int RenderDesign(const DesignStore& store, const DesignsOptions& o) {
  constexpr const char* kName = "parvel designs: ";
  if (o.out.empty()) {
    std::cerr << kName << "--render wants --out PNG\n";
    return 2;
  }
  const fs::path out(o.out);
  // A bare file name has an empty parent path, which is_directory would reject, so "." stands in
  // for it.
  const auto folder = out.has_parent_path() ? out.parent_path() : fs::path(".");
  std::error_code ec;
  // The overload with `ec` does not throw, so a folder that cannot be examined counts as missing.
  // A path ending in a slash has no file name and is refused too.
  if (!fs::is_directory(folder, ec) || !out.has_filename()) {
    platform::PrintLine(std::cerr, std::string(kName) + "cannot write " + out.string());
    return 1;
  }
  platform::RequireRegularFileTarget(out);
  const Design d = store.Load(o.render);
  ProductPreviewRequest q = PreviewOf(d);
  q.width = o.width;
  q.height = o.height;
  // Declared outside the try so that only a failed start gets this message. An error while drawing
  // goes on to the callback.
  std::unique_ptr<platform::gles::GlesBackend> backend;
  try {
    backend = std::make_unique<platform::gles::GlesBackend>();
  } catch (const platform::RenderError& e) {
    std::cerr << kName << "cannot start the renderer: " << platform::OneLine(e.what()) << "\n";
    return 1;
  }
  platform::RgbImage picture;
  if (d.isPhotoDesign()) {
    // On its own photo, marked as it was.
    if (d.photoMarks.size() != 4) throw DesignError("the design's photo has no four marks");
    PhotoPreviewRequest p;
    p.photo = store.folder() / d.photo;
    for (size_t i = 0; i < 4; ++i) p.marks[i] = glm::dvec2(d.photoMarks[i].x, d.photoMarks[i].y);
    // Stored in centimetres, wanted in metres: 450 becomes 4.5.
    p.wallWidth = d.photoWallWidth / 100.0;
    p.facing = d.photoFacing;
    // The photo's own shape unless sizes are asked.
    if (!o.sizeAsked) q.width = q.height = 0;
    // Copied only now, once the sizes in `q` are settled. Giving just --width 800 counts as asking
    // for a size, so the height stays at 1920.
    p.product = q;
    PhotoPreviewResult r = RunPhotoPreview(p, backend.get());
    for (const auto& note : r.notes) std::cerr << kName << "note: " << platform::OneLine(note) << "\n";
    picture = std::move(r.picture.image);
  } else {
    picture = RenderProductPreview(q, *backend).image;
  }
  platform::WritePng(picture, out);
  platform::PrintLine(std::cout, "wrote " + out.string() + " (" + std::to_string(picture.width) + " x " +
                                     std::to_string(picture.height) + ", design " + d.id + ")");
  return 0;
}

// Whole centimetres, with axes that round to zero or less left out. A size of 2.5, 0 and 1.2 m
// with the first axis typed reads "250(typed)x120".
std::string SizeText(const Design& d) {
  std::string text;
  for (int axis = 0; axis < 3; ++axis) {
    const long long cm = std::llround(d.size[axis] * 100.f);
    if (cm <= 0) continue;
    if (!text.empty()) text += "x";
    text += std::to_string(cm);
    if (d.sizeTyped[axis]) text += "(typed)";
  }
  return text;
}

// With both --render and --show given, --render wins and the other is ignored.
int Run(const DesignsOptions& o) {
  if (!std::filesystem::is_directory(o.data)) {
    std::cerr << "parvel designs: " << o.data << " is no folder\n";
    return 2;
  }
  const DesignStore store(o.data);
  if (!o.render.empty()) return RenderDesign(store, o);
  if (!o.show.empty()) {
    const Design d = store.Load(o.show);
    std::cout << WriteDesignJson(d);
    return 0;
  }
  for (const DesignStore::Entry& e : store.List()) {
    // One unreadable design takes up its own line and the list goes on. It does not change the
    // exit status.
    if (!e.error.empty()) {
      std::cout << e.id << " | unreadable: " << e.error << "\n";
      continue;
    }
    const Design& d = e.design;
    std::string colors;
    for (const DesignColor& c : d.colors) colors += (colors.empty() ? "" : ", ") + c.scheme;
    std::cout << fmt::format("{} | {} | {} | {} cm | {} | {} | {}\n", e.id, d.made, d.model, SizeText(d),
                             colors, d.isPhotoDesign() ? "photo" : "AR", d.name);
  }
  return 0;
}

}  // namespace

// The options object is shared with the callback because CLI11 writes into it during parsing,
// after this function has returned.
void AddDesignsCommand(CLI::App& cli) {
  auto* cmd = cli.add_subcommand("designs", "List the designs kept in a data folder");
  AddLogOptions(*cmd);
  auto o = std::make_shared<DesignsOptions>();
  cmd->add_option("--data", o->data, "The app's data folder (DIR/data of a run)")->required();
  cmd->add_option("--show", o->show, "Print the design ID");
  cmd->add_option("--render", o->render,
                  "Draw the design ID as render does (AR designs on the default yard, "
                  "photo designs on their photo)");
  cmd->add_option("--out", o->out, "The PNG --render writes");
  auto* w = cmd->add_option("--width", o->width, "Picture width in pixels")->check(CLI::Range(16, 8192));
  auto* h = cmd->add_option("--height", o->height, "Picture height in pixels")->check(CLI::Range(16, 8192));
  cmd->callback([o, w, h] {
    // The counts are known only after parsing, so this cannot be done while the options are being
    // added.
    o->sizeAsked = w->count() + h->count() > 0;
    try {
      SetExitCode(Run(*o));
    } catch (const std::exception& e) {
      std::cerr << "parvel designs: " << e.what() << "\n";
      SetExitCode(1);
    }
  });
}

}  // namespace parvel
