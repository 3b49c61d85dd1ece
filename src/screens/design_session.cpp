/*
 * Writes the product as it stands into the design store and remembers its id on the navigation's
 * node, so later calls update the same design. A keep reads the current design, takes over what an
 * earlier save holds, copies the photo when a marked wall is in use, adds a thumbnail when given a
 * picture, and saves. Files are named after the design's id, so a new design is saved once early
 * to get one.
 */
#include "screens/design_session.h"

#include <nlohmann/json.hpp>

#include "ar/wall_controller.h"
#include "designs/current_design.h"
#include "designs/design_store.h"
#include "platform/log/log.h"
#include "platform/render/image.h"
#include "platform/render/png.h"
#include "platform/scene/node.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/files.h"
#include "ui/ui_flow_controller.h"

namespace parvel {

namespace fs = std::filesystem;

namespace {

// A box filter down to `width`: the list shows many, so each is small.
platform::RgbImage Thumbnail(const platform::RgbImage& picture, int width) {
  // Rounded up, so the result is no wider than asked: 1080 pixels at width 240 give step 5 and a
  // thumbnail 216 wide. A picture already narrow enough gets step 1 and keeps its size. Pixels
  // left over at the right and bottom edges are dropped.
  const int step = std::max(1, (picture.width + width - 1) / width);
  platform::RgbImage out(picture.width / step, picture.height / step);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int k = 0; k < 3; ++k) {
        unsigned sum = 0;
        for (int dy = 0; dy < step; ++dy)
          for (int dx = 0; dx < step; ++dx)
            sum += picture.rgb[(static_cast<size_t>(y * step + dy) * static_cast<size_t>(picture.width) +
                                static_cast<size_t>(x * step + dx)) *
                                   3 +
                               static_cast<size_t>(k)];
        out.rgb[(static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 3 +
                static_cast<size_t>(k)] = static_cast<uint8_t>(sum / static_cast<unsigned>(step * step));
      }
  return out;
}

// Photo mode keeps its photo and marks in "photo/"; the design takes a copy of its own, so that
// a later photo leaves this design's alone.
void KeepPhoto(Design& d, const platform::DataFolder& data, const DesignStore& store) {
  const nlohmann::json kept =
      nlohmann::json::parse(platform::ReadFileBytes(data.File("photo/design.json"), kMaxDesignBytes));
  const std::string photo = kept.at("photo").get<std::string>();
  const std::string ext = fs::path(photo).extension().string();
  // The name is joined to folder paths below, so it must be a bare file name with one of these
  // lower-case extensions; anything else ends the whole keep through the exception.
  if (photo.find_first_of("/\\") != std::string::npos || (ext != ".jpg" && ext != ".jpeg" && ext != ".png"))
    throw DesignError("the photo's file \"" + photo + "\" is no photo of ours");
  const std::string copy = d.id + "-photo" + ext;
  const fs::path source = data.File("photo/" + photo), target = store.folder() / copy;
  std::error_code ec;
  if (!fs::exists(target, ec) || fs::file_size(target, ec) != fs::file_size(source, ec))
    platform::WriteFileAtomically(target, platform::ReadFileBytes(source));
  d.photo = copy;
  d.photoMarks.clear();
  const auto& marks = kept.at("marks");
  // The marks are one flat list of number pairs; a last number without a partner is ignored, so
  // five numbers give two marks.
  for (size_t i = 0; i + 1 < marks.size(); i += 2)
    d.photoMarks.push_back({marks[i].get<float>(), marks[i + 1].get<float>()});
  d.photoWallWidth = kept.at("wallWidth").get<float>();
  d.photoFacing = kept.at("facing").get<float>();
}

}  // namespace

DesignSession* DesignSessionOf(UIFlowController* flow) {
  if (!flow) return nullptr;
  auto* session = flow->node()->GetComponent<DesignSession>();
  if (!session) session = flow->node()->AddComponent<DesignSession>();
  return session;
}

void KeepDesign(DesignSession* session, const ProductController& products, const WallController* wall,
                const platform::DataFolder& data, const std::string& sunDateTime, const std::string& made,
                const platform::RgbImage* picture) {
  const DesignStore store(data.path());
  Design design = CurrentDesign(products, wall, sunDateTime, made);
  try {
    if (session && !session->designId.empty()) {
      // The same design again: its name, its first time made and its files stay.
      try {
        // An earlier design that fails to load with a DesignError costs only these three values:
        // the id is still reused, and the fresh name and time stand.
        const Design before = store.Load(session->designId);
        design.name = before.name;
        design.made = before.made;
        design.screenshot = before.screenshot;
      } catch (const DesignError& e) {
        platform::LogLine(std::string("Design written anew: ") + e.what());
      }
      design.id = session->designId;
    } else {
      // The photo copy and the thumbnail below take their names from this id, and the second save
      // records those names in the design.
      store.Save(design);  // gives it its id
    }
    if (wall && wall->hasMarkedWall()) KeepPhoto(design, data, store);
    if (picture && !picture->empty()) {
      design.screenshot = design.id + ".png";
      platform::WriteFileAtomically(store.folder() / design.screenshot,
                                    platform::EncodePng(Thumbnail(*picture, kDesignThumbnailWidth)));
    }
    store.Save(design);
    // Set after the last save, so a session takes on an id only when the design was written with
    // its files.
    if (session) session->designId = design.id;
    platform::LogLine("Design kept: " + design.id);
  } catch (const std::exception& e) {
    // The customer goes on fitting; the design is the one thing lost, and the log says why.
    platform::LogLine(std::string("Design not kept: ") + e.what());
  }
}

}  // namespace parvel
