/*
 * Turns a list of image files or ready textures into a clip, and a running clock into the frame
 * shown on a raw image. Animate advances time_, frame() converts it to an index, and Show asks the
 * clip for that texture and hands it to the image. Methods that move or reset the clock call Show
 * afterwards, so the picture follows time_ even while nothing plays.
 */
#include "platform/ui/video_player.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/content/asset_database.h"
#include "platform/content/field_loader.h"
#include "platform/log/log.h"
#include "platform/render/image_file.h"
#include "platform/runtime/world.h"
#include "platform/scene/remapper.h"
#include "platform/ui/graphic.h"

namespace platform {

namespace fs = std::filesystem;

void VideoClip::Load(const nlohmann::json& data, LoadContext& ctx) {
  frameRate_ = ctx.Optional<float>(data, "frameRate", frameRate_);
  // Written as a negation so that NaN is refused along with zero and negative rates.
  if (!(frameRate_ > 0.f)) ctx.Fail("frameRate", "must be above 0");
  const fs::path root = ctx.assets().root();
  auto inside = [&](const std::string& rel, const std::string& field) {
    if (rel.find("..") != std::string::npos) ctx.Fail(field, "must stay inside the content folder");
    return root / rel;
  };
  if (data.contains("folder")) {
    const fs::path folder = inside(ctx.Required<std::string>(data, "folder"), "folder");
    if (!fs::is_directory(folder)) ctx.Fail("folder", "no folder " + folder.string());
    for (const auto& e : fs::directory_iterator(folder))
      if (e.is_regular_file() && e.path().extension() == ".png") files_.push_back(e.path().string());
    // Directory order is unspecified, so the paths are sorted as text. Text order puts "10.png"
    // before "2.png", so numbered frames need leading zeros.
    std::sort(files_.begin(), files_.end());
  } else {
    // Listed frames keep their written order, and a file named twice is shown twice.
    for (const auto& f : ctx.Required<std::vector<std::string>>(data, "frames")) {
      const fs::path p = inside(f, "frames");
      if (!fs::is_regular_file(p)) ctx.Fail("frames", "no file " + p.string());
      files_.push_back(p.string());
    }
  }
  if (files_.empty()) ctx.Fail("frames", "a clip needs at least one frame");
  // One empty slot per file, at the same index; Frame fills them.
  frames_.resize(files_.size());
}

std::unique_ptr<VideoClip> VideoClip::FromTextures(std::vector<std::shared_ptr<Texture>> frames,
                                                   float frameRate) {
  // files_ stays empty here, which makes frameCount() count the textures instead.
  auto clip = std::make_unique<VideoClip>();
  clip->frames_ = std::move(frames);
  clip->frameRate_ = frameRate;
  return clip;
}

// Decoded textures stay in the mutable cache, so a looping clip reads each file once. An index
// past the end gives null.
std::shared_ptr<Texture> VideoClip::Frame(size_t index) const {
  if (index >= frameCount()) return nullptr;
  if (!frames_[index]) {
    frames_[index] = LoadImageFile(files_[index]);
    frames_[index]->SetWrap(TextureWrap::Clamp);
  }
  return frames_[index];
}

void VideoPlayer::Load(const nlohmann::json& data, LoadContext& ctx) {
  platform::LoadFields(*this, data, ctx);
}

// time_ is not reset, so a player that is enabled again goes on from where it was disabled.
void VideoPlayer::OnEnable() {
  if (world()) world()->AddAnimable(this);
  if (playOnAwake && clip_) Play();
  Show();
}

void VideoPlayer::OnDisable() {
  if (world()) world()->RemoveAnimable(this);
  playing_ = false;
}

// The clock is rewound before Play and Show so that neither sees the old clip's time. A null clip
// makes frame() return -1, which clears the image.
void VideoPlayer::SetClip(const VideoClip* clip) {
  clip_ = clip;
  time_ = 0.0;
  playing_ = false;
  if (playOnAwake && clip_ && IsActiveAndEnabled()) Play();
  Show();
}

void VideoPlayer::Play() {
  if (!clip_) return;
  // A clip that ran out rests at its length, so playing it again starts over; a paused one
  // continues.
  if (!isLooping && time_ >= clip_->length()) time_ = 0.0;
  playing_ = true;
}

void VideoPlayer::Stop() {
  playing_ = false;
  time_ = 0.0;
  Show();
}

long VideoPlayer::frame() const {
  if (!clip_ || clip_->frameCount() == 0) return -1;
  const long n = static_cast<long>(clip_->frameCount());
  // The clamp matters at the very end: 50 frames at 25 per second last 2 s, and time 2.0 gives
  // index 50, cut to 49.
  return std::min(n - 1, static_cast<long>(std::floor(time_ * clip_->frameRate())));
}

void VideoPlayer::Animate(float dt) {
  if (!playing_ || !clip_) return;
  time_ += dt;
  const double len = clip_->length();
  if (time_ >= len) {
    // A zero length must not reach fmod, which would return NaN.
    if (isLooping && len > 0.0) {
      // The remainder keeps the overshoot: with a length of 2.0, time 2.03 becomes 0.03.
      time_ = std::fmod(time_, len);
    } else {
      time_ = len;
      playing_ = false;
    }
  }
  Show();
}

void VideoPlayer::Show() {
  RawImage* image = target ? target : GetComponent<RawImage>();
  if (!image) return;
  const long f = frame();
  try {
    image->texture = f >= 0 ? clip_->Frame(static_cast<size_t>(f)) : nullptr;
  } catch (const std::exception& e) {
    // A broken frame shows nothing; the clip plays on.
    image->texture = nullptr;
    LogLine(std::string("Video frame failed: ") + e.what());
  }
}

}  // namespace platform
