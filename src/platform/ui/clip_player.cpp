/*
 * Loads keyframe clips and writes their sampled values onto nodes found by path from the player's
 * own node. Play picks the current clip, the world then calls Animate to advance its time, and
 * Apply samples the tracks and sets the properties. One clip at most is current, but all of them
 * keep their own time and speed, which can be changed by name while they are not playing. Clip
 * lengths above 0 and keys in time order are established at load, and the later arithmetic depends
 * on both.
 */
#include "platform/ui/clip_player.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/content/load_context.h"
#include "platform/render/renderers.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {
// Maps an authored property name to its enum value and to how many numbers a key holds after its
// time.
struct PropertyName {
  const char* name;
  UiClip::Property property;
  int dims;
};
const PropertyName kProperties[] = {
    {"anchoredPosition", UiClip::Property::AnchoredPosition, 2},
    {"sizeDelta", UiClip::Property::SizeDelta, 2},
    {"localPosition", UiClip::Property::LocalPosition, 3},
    {"localScale", UiClip::Property::LocalScale, 3},
    {"color", UiClip::Property::Color, 4},
    {"alpha", UiClip::Property::Alpha, 1},
    {"active", UiClip::Property::Active, 1},
};
}  // namespace

// Interpolates linearly between the two keys around t and holds the first or last value outside
// their range. A track without keys gives zeros.
Vec4 UiClip::Sample(const Track& track, float t) {
  const auto& k = track.keys;
  if (k.empty()) return Vec4(0.f);
  if (t <= k.front().time) return k.front().value;
  if (t >= k.back().time) return k.back().value;
  // Finds the first key later than t. The early returns above guarantee that it exists and has a
  // key before it. With keys at 0, 1, 1 and 2, sampling at 1 starts from the second key at 1, so
  // two keys at one time make an instant jump.
  auto hi = std::upper_bound(k.begin(), k.end(), t, [](float v, const Key& key) { return v < key.time; });
  auto lo = hi - 1;
  const float span = hi->time - lo->time;
  const float f = span > 0.f ? (t - lo->time) / span : 1.f;
  return lo->value + (hi->value - lo->value) * f;
}

void ClipPlayer::Load(const nlohmann::json& data, LoadContext& ctx) {
  // One branch makes a temporary, so the conditional yields a value, and the const reference keeps
  // that value alive for the rest of the function.
  const auto& list = data.contains("clips") ? data["clips"] : nlohmann::json::array();
  if (!list.is_array()) ctx.Fail("clips", "expected a list");
  const std::string where = ctx.where();
  for (size_t i = 0; i < list.size(); ++i) {
    ctx.SetWhere(ctx.FieldPath("clips[" + std::to_string(i) + "]"));
    const auto& c = list[i];
    UiClip clip;
    clip.name = ctx.Required<std::string>(c, "name");
    clip.length = ctx.Required<float>(c, "length");
    // Written as a negation so that NaN fails too. Looping and normalized time both divide by the
    // length.
    if (!(clip.length > 0.f)) ctx.Fail("length", "must be above 0");
    clip.loop = ctx.Optional<bool>(c, "loop", false);
    clip.speed = ctx.Optional<float>(c, "speed", 1.f);
    const auto& tracks = c.contains("tracks") ? c["tracks"] : nlohmann::json::array();
    for (size_t j = 0; j < tracks.size(); ++j) {
      const auto& tj = tracks[j];
      const std::string field = "tracks[" + std::to_string(j) + "]";
      UiClip::Track track;
      track.path = ctx.Optional<std::string>(tj, "path", "");
      const auto prop = ctx.Required<std::string>(tj, "property");
      // Zero stands for a name not found in the table, as each known property has at least one
      // value.
      int dims = 0;
      for (const auto& p : kProperties)
        if (prop == p.name) {
          track.property = p.property;
          dims = p.dims;
        }
      if (dims == 0) ctx.Fail(field + ".property", "unknown property '" + prop + "'");
      const auto keys = ctx.Required<std::vector<std::vector<float>>>(tj, "keys");
      if (keys.empty()) ctx.Fail(field + ".keys", "needs at least one key");
      for (const auto& key : keys) {
        // The time comes first, so a color key has five numbers and an alpha key has two.
        if (static_cast<int>(key.size()) != dims + 1)
          ctx.Fail(field + ".keys", "each key is [time, " + std::to_string(dims) + " values]");
        UiClip::Key k;
        k.time = key[0];
        for (int d = 0; d < dims; ++d) k.value[d] = key[static_cast<size_t>(d) + 1];
        // Equal times are allowed, which is how a track jumps; a decreasing time would break the
        // binary search in UiClip::Sample.
        if (!track.keys.empty() && k.time < track.keys.back().time)
          ctx.Fail(field + ".keys", "times must not decrease");
        track.keys.push_back(k);
      }
      clip.tracks.push_back(std::move(track));
    }
    clips_.push_back(std::move(clip));
  }
  ctx.SetWhere(where);
  // Without an authored default the first clip is taken; a player with no clips ends up with an
  // empty name, which skips the check below.
  default_ = ctx.Optional<std::string>(data, "clip", clips_.empty() ? std::string() : clips_.front().name);
  playOnEnable_ = ctx.Optional<bool>(data, "playOnEnable", false);
  if (!default_.empty() && !Find(default_)) ctx.Fail("clip", "no clip named '" + default_ + "'");
}

void ClipPlayer::OnEnable() {
  if (world()) world()->AddAnimable(this);
  // Play applies the clip's pose at once, so an enabled player shows it before its first Animate.
  if (playOnEnable_ && !default_.empty()) Play(default_);
}

void ClipPlayer::OnDisable() {
  // Playing state and clip times are left alone, so a clip that was running goes on from the same
  // time when the player is enabled again.
  if (world()) world()->RemoveAnimable(this);
}

// The first clip with the name wins. The pointer refers into clips_, so it must not be kept across
// changes to that vector.
UiClip* ClipPlayer::Find(const std::string& name) {
  for (auto& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}
const UiClip* ClipPlayer::Find(const std::string& name) const {
  for (const auto& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}
// The throwing form of Find, behind the methods that take a clip name: an unknown name raises
// std::out_of_range with the node's name in the message.
UiClip& ClipPlayer::Get(const std::string& name) {
  if (UiClip* c = Find(name)) return *c;
  throw std::out_of_range("clip player on '" + (node() ? node()->name() : std::string()) + "' has no clip '" +
                          name + "'");
}
const UiClip& ClipPlayer::Get(const std::string& name) const {
  // Casting away const reuses the other overload, which changes nothing itself; the result is
  // const again.
  return const_cast<ClipPlayer*>(this)->Get(name);
}

void ClipPlayer::Play(const std::string& name) {
  UiClip& c = Get(name);
  // A clip that does not loop is rewound if it stands at its end. With length 2 and speed -1, a
  // time of 0 becomes 2 and it runs back from there; a time of 1 is kept, so the clip resumes.
  if (!c.loop) {
    if (c.speed >= 0.f && c.time >= c.length) c.time = 0.f;
    if (c.speed < 0.f && c.time <= 0.f) c.time = c.length;
  }
  // The clip is an element of clips_, so the pointer difference is its index.
  playing_ = static_cast<int>(&c - clips_.data());
  Apply(c);
}

// Rewinds the times but applies no pose: the nodes keep the values last written to them.
void ClipPlayer::Stop() {
  playing_ = -1;
  for (auto& c : clips_) c.time = 0.f;
}

bool ClipPlayer::IsPlaying(const std::string& name) const {
  return playing_ >= 0 && clips_[static_cast<size_t>(playing_)].name == name;
}

float ClipPlayer::time(const std::string& name) const {
  return Get(name).time;
}
// Moves the clip's clock without touching any node. The new pose shows at the next Sample, Play or
// Animate that applies this clip. The value is stored unclamped; Apply limits its own copy to the
// clip's range.
void ClipPlayer::SetTime(const std::string& name, float t) {
  Get(name).time = t;
}
float ClipPlayer::normalizedTime(const std::string& name) const {
  const UiClip& c = Get(name);
  return c.time / c.length;
}
void ClipPlayer::SetNormalizedTime(const std::string& name, float t) {
  UiClip& c = Get(name);
  c.time = t * c.length;
}
float ClipPlayer::speed(const std::string& name) const {
  return Get(name).speed;
}
void ClipPlayer::SetSpeed(const std::string& name, float s) {
  Get(name).speed = s;
}
void ClipPlayer::Sample(const std::string& name) {
  Apply(Get(name));
}

void ClipPlayer::Animate(float dt) {
  if (playing_ < 0) return;
  UiClip& c = clips_[static_cast<size_t>(playing_)];
  c.time += dt * c.speed;
  if (c.loop) {
    // fmod keeps the sign of the time, so playing backwards can leave a negative remainder. With
    // length 2, a time of -0.5 stays -0.5 and is then lifted to 1.5.
    c.time = std::fmod(c.time, c.length);
    if (c.time < 0.f) c.time += c.length;
  } else if (c.time >= c.length || c.time <= 0.f) {
    // The end pose stays; the clip stops where it ended.
    c.time = std::clamp(c.time, 0.f, c.length);
    // Cleared before the pose is applied, so isPlaying() is already false when the last values
    // reach the nodes. The reference c is unaffected.
    playing_ = -1;
  }
  Apply(c);
}

void ClipPlayer::Apply(const UiClip& clip) {
  Node* self = node();
  if (!self) return;
  const float t = std::clamp(clip.time, 0.f, clip.length);
  for (const auto& track : clip.tracks) {
    // Paths are resolved anew on each call, so nodes may be added, renamed or removed while a clip
    // plays; a track whose node is not found is skipped.
    Node* n = self->Find(track.path);
    if (!n) continue;
    const Vec4 v = UiClip::Sample(track, t);
    switch (track.property) {
      case UiClip::Property::AnchoredPosition:
        if (auto* rt = n->GetComponent<RectTransform>()) rt->SetAnchoredPosition(Vec2(v));
        break;
      case UiClip::Property::SizeDelta:
        if (auto* rt = n->GetComponent<RectTransform>()) rt->SetSizeDelta(Vec2(v));
        break;
      case UiClip::Property::LocalPosition:
        n->SetLocalPosition(Vec3(v));
        break;
      case UiClip::Property::LocalScale:
        n->SetLocalScale(Vec3(v));
        break;
      case UiClip::Property::Color:
        if (auto* g = n->GetComponent<Graphic>())
          g->color = v;
        else if (auto* r = n->GetComponent<Renderer>(); r && !r->materials.empty())
          r->InstanceMaterial(0).SetColor(v);
        break;
      case UiClip::Property::Alpha:
        // The order decides who fades: on a node with both a group and a graphic, the group's
        // alpha changes and the graphic's color is left alone.
        if (auto* cg = n->GetComponent<CanvasGroup>())
          cg->alpha = v.x;
        else if (auto* g = n->GetComponent<Graphic>())
          g->color.w = v.x;
        else if (auto* r = n->GetComponent<Renderer>(); r && !r->materials.empty()) {
          // Only the fourth component is replaced, so a color track or a color set by code keeps
          // its red, green and blue.
          Material& m = r->InstanceMaterial(0);
          Vec4 c = m.color();
          c.w = v.x;
          m.SetColor(c);
        }
        break;
      case UiClip::Property::Active:
        // Values are interpolated like any others, so a threshold turns them into a switch: keys
        // of 0 at 0 s and 1 at 1 s activate the node just after 0.5 s.
        n->SetActive(v.x > 0.5f);
        break;
    }
  }
}

}  // namespace platform
