#pragma once
// Photo mode in the running app: a photo of the customer's house takes the place of the camera.
// The photo is opened (a file, or pixels another decoder read: the page's), the wall is marked
// on it and its width typed; the solved camera then stands behind the AR seam in place of the
// yard, and the wall flow's points and height come from the marks. Leave() goes back to the
// yard. The photo and its marks stay in the data folder ("photo/design.json"):
//   {"photo": "photo.jpg", "marks": [x1,y1, ... x4,y4], "wallWidth": CM, "facing": DEG}
// marks in pixels of the upright photo, foot left, foot right, top right, top left.
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/photo/photo.h"
#include "platform/photo/photo_marking.h"
#include "platform/photo/wall_solve.h"
#include "platform/runtime/connection.h"

namespace platform {
class CameraImage;
class PhotoProvider;
}  // namespace platform

namespace parvel {

class Application;

class PhotoMode : public platform::PhotoMarking {
 public:
  explicit PhotoMode(Application& app);
  ~PhotoMode() override;
  PhotoMode(const PhotoMode&) = delete;
  PhotoMode& operator=(const PhotoMode&) = delete;

  // Opens a photo file (JPEG or PNG, its EXIF orientation honoured). PhotoError naming the
  // file and the fault; the app stays as it was.
  void Open(const std::filesystem::path& file);
  // Opens a photo that something else decoded: `bytes` is what the photo file held, kept for
  // opening the design again (empty: the pixels are stored as PNG).
  void Open(platform::Photo photo, const std::string& name, const std::string& bytes = {});
  // Opens upright RGBA pixels that the page's browser decoded, with the EXIF fields it read:
  // drawn at the app's size as a file's photo is.
  void OpenPixels(int width, int height, std::vector<uint8_t> rgba, const platform::PhotoExif& exif,
                  const std::string& name);
  // A photo that could not be opened (a file the browser cannot decode, one too large): the
  // app says so in its dialog and stays where it was. False while the screens are changing
  // (nothing said yet: ask again a frame later).
  bool SayRefused(const std::string& name, const std::string& reason);
  // The long side a photo is drawn at, at most; a front end that decodes shrinks it to that.
  static constexpr int kShownLongSide = 2048;
  bool hasPhoto() const { return photo_ != nullptr; }
  const platform::Photo* photo() const override { return photo_.get(); }

  // Marks the wall (pixels of the upright photo) with the width between its foot marks in
  // centimetres. Solves the camera and, when the marks make a wall, puts the photo behind the
  // app and the marked wall into the wall flow. Returns the message naming the fault of marks
  // or width that make no wall (nothing changes then), empty when the wall stands.
  std::string Mark(const std::array<glm::dvec2, 4>& marks, double widthCentimetres) override;
  // Where the wall's face looks, degrees from north: the sun's shade follows it.
  void SetFacing(float degrees) override;
  // The facing asked first: from the photo's EXIF direction where it has one, else south.
  float DefaultFacing() const override;

  bool active() const { return provider_ != nullptr; }
  const platform::WallSolve* solve() const override { return solve_ ? &*solve_ : nullptr; }
  float facing() const { return facing_; }
  platform::PhotoProvider* provider() const { return provider_.get(); }

  // Back to the simulated yard; the photo stays open.
  void Leave();
  // At the app's end, before its scene goes.
  void Close();

 private:
  void Apply();
  void ApplyToGroup(const std::string& group);
  void Leave(bool restoreImage);
  void Save() const;
  void Write() const;

  Application& app_;
  std::shared_ptr<const platform::Photo> photo_;
  std::string photoName_;
  std::string photoBytes_;
  mutable bool photoKept_ = false;  // the open photo's file is in the data folder already
  std::array<glm::dvec2, 4> marks_{};
  double widthCentimetres_ = 0.0;
  std::optional<platform::WallSolve> solve_;
  float facing_ = 180.f;
  std::unique_ptr<platform::PhotoProvider> provider_;
  platform::CameraImage* yardImage_ = nullptr;
  platform::Connection sceneLoaded_;
};

}  // namespace parvel
