#pragma once
// A clip of image frames (PNG files of content/) and the player that shows it on a raw image.
#include <memory>
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/render/texture.h"
#include "platform/runtime/animable.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"

namespace platform {

class RawImage;

// {"type": "VideoClip", "id", "frameRate", "frames": ["videos/x/0001.png", ...]} or
// "folder": "videos/x" for every PNG in it, by name. Frames are decoded on first use.
class VideoClip : public Asset {
 public:
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  // A clip made in code (tests, generated clips).
  static std::unique_ptr<VideoClip> FromTextures(std::vector<std::shared_ptr<Texture>> frames,
                                                 float frameRate);

  float frameRate() const { return frameRate_; }
  size_t frameCount() const { return files_.empty() ? frames_.size() : files_.size(); }
  float length() const { return frameRate_ > 0.f ? static_cast<float>(frameCount()) / frameRate_ : 0.f; }
  std::shared_ptr<Texture> Frame(size_t index) const;

 private:
  float frameRate_ = 25.f;
  std::vector<std::string> files_;  // absolute paths
  mutable std::vector<std::shared_ptr<Texture>> frames_;
};

class VideoPlayer : public ComponentOf<VideoPlayer>, public Animable {
 public:
  template <typename V>
  void Fields(V& v) {
    v.OptionalAsset("clip", clip_);
    v.Optional("isLooping", isLooping);
    v.Optional("playOnAwake", playOnAwake);
    v.ComponentRef("target", target, false);
  }
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void OnEnable() override;
  void OnDisable() override;
  void Animate(float deltaTime) override;

  const VideoClip* clip() const { return clip_; }
  // Gives the player a clip and rewinds it; plays it at once with playOnAwake.
  void SetClip(const VideoClip* clip);
  void Play();
  void Pause() { playing_ = false; }
  void Stop();
  bool isPlaying() const { return playing_; }
  double time() const { return time_; }
  long frame() const;

  bool isLooping = true;
  bool playOnAwake = true;
  RawImage* target = nullptr;  // none: the raw image on the player's node

 private:
  void Show();
  const VideoClip* clip_ = nullptr;
  bool playing_ = false;
  double time_ = 0.0;
};

}  // namespace platform
