#pragma once
// Plays named clips: curves on properties of nodes below the player (anchored position, size,
// position, scale, colour, alpha, active). Colour and alpha reach a UI graphic, or else the first
// material of a renderer (the renderer's own copy). Each clip keeps its own time and speed; a negative
// speed plays it backwards. Advanced in the animation phase of the frame.
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/runtime/animable.h"
#include "platform/scene/component.h"

namespace platform {

struct UiClip {
  enum class Property { AnchoredPosition, SizeDelta, LocalPosition, LocalScale, Color, Alpha, Active };
  struct Key {
    float time = 0.f;
    Vec4 value{0.f};
  };
  struct Track {
    std::string path;  // from the player's node; "" is the node itself
    Property property = Property::Alpha;
    std::vector<Key> keys;  // by time
  };
  std::string name;
  float length = 0.f;
  bool loop = false;
  std::vector<Track> tracks;
  // Per clip play state.
  float time = 0.f;
  float speed = 1.f;

  static Vec4 Sample(const Track& track, float time);
};

class ClipPlayer : public ComponentOf<ClipPlayer>, public Animable {
 public:
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void OnEnable() override;
  void OnDisable() override;
  void Animate(float deltaTime) override;

  bool HasClip(const std::string& name) const { return Find(name) != nullptr; }
  // Plays from the clip's current time; a clip that ended in its direction starts over.
  void Play(const std::string& name);
  void Play() { Play(default_); }
  // Stops every clip and rewinds it.
  void Stop();
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(const std::string& name) const;

  float time(const std::string& name) const;
  void SetTime(const std::string& name, float t);
  float normalizedTime(const std::string& name) const;
  void SetNormalizedTime(const std::string& name, float t);
  float speed(const std::string& name) const;
  void SetSpeed(const std::string& name, float s);
  // Applies the clip at its current time without playing it.
  void Sample(const std::string& name);

 private:
  UiClip* Find(const std::string& name);
  const UiClip* Find(const std::string& name) const;
  UiClip& Get(const std::string& name);
  const UiClip& Get(const std::string& name) const;
  void Apply(const UiClip& clip);

  std::vector<UiClip> clips_;
  std::string default_;
  bool playOnEnable_ = false;
  int playing_ = -1;  // index: copies of the player must not point into the original
};

}  // namespace platform
