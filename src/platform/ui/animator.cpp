/*
 * Moves a node through the states of its controller. Awake clones the hooks and takes the default
 * state; OnEnable and OnDisable add the animator to the world's animables and remove it. Setters
 * only store parameters; Animate looks for a transition they allow, advances the slide and, once
 * its time is up, enters the new state, which plays a clip and runs hooks. Until then current_
 * still names the old state.
 */
#include "platform/ui/animator.h"

#include "platform/ui/canvas.h"

#include <cmath>
#include <stdexcept>

#include "platform/content/field_loader.h"
#include "platform/log/log.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/clip_player.h"

namespace platform {

void Animator::Load(const nlohmann::json& j, LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
}

void Animator::Awake() {
  if (controller)
    for (const auto& s : controller->states) {
      // Each animator runs its own clones, so hooks are not shared with other users of the
      // controller.
      auto& list = hooks_[s.name];
      for (const auto& h : s.hooks) list.push_back(h->Clone());
    }
  Reset();
}

void Animator::Reset() {
  // Taken only once: a later Reset may find the node shifted by a slide, and that place would
  // become the new rest position.
  if (!restKnown_ && node()) {
    restPosition = node()->localPosition();
    restKnown_ = true;
  }
  active_ = -1;
  elapsed_ = 0.f;
  // Pending triggers are dropped, but booleans and integers outlive a reset.
  triggers_.clear();
  if (!controller) return;
  // The default state is taken without running its hooks: nothing has been shown or hidden yet.
  current_ = controller->defaultState;
  offset_ = controller->FindState(current_)->offset;
  ApplyOffset();
}

void Animator::OnEnable() {
  if (World* w = world()) w->AddAnimable(this);
}

void Animator::OnDisable() {
  if (World* w = world()) w->RemoveAnimable(this);
  if (!keepStateOnDisable) Reset();
}

void Animator::RequireController() const {
  if (!controller) throw std::runtime_error("animator on " + name() + " has no controller");
}

void Animator::SetTrigger(const std::string& n) {
  RequireController();
  triggers_.insert(n);
}
void Animator::ResetTrigger(const std::string& n) {
  triggers_.erase(n);
}
void Animator::SetBool(const std::string& n, bool v) {
  bools_[n] = v;
}
bool Animator::GetBool(const std::string& n) const {
  auto it = bools_.find(n);
  return it != bools_.end() && it->second;
}
void Animator::SetInteger(const std::string& n, int v) {
  ints_[n] = v;
}
int Animator::GetInteger(const std::string& n) const {
  auto it = ints_.find(n);
  return it == ints_.end() ? 0 : it->second;
}

int Animator::FindTransition() const {
  // The first match in list order wins, so the order is a priority. An empty from matches any
  // state, and parameters never set compare as false and 0.
  for (size_t i = 0; i < controller->transitions.size(); ++i) {
    const auto& t = controller->transitions[i];
    if (!t.from.empty() && t.from != current_) continue;
    if (!t.trigger.empty() && !triggers_.count(t.trigger)) continue;
    // A condition-only transition does not re-enter the state it leads to.
    if (t.trigger.empty() && t.to == current_ && active_ < 0) continue;
    bool ok = true;
    for (const auto& [k, v] : t.bools) ok = ok && GetBool(k) == v;
    for (const auto& [k, v] : t.ints) ok = ok && GetInteger(k) == v;
    if (ok) return static_cast<int>(i);
  }
  return -1;
}

namespace {
float Ease(Easing e, float t) {
  switch (e) {
    case Easing::Linear:
      return t;
    case Easing::EaseInOut:
      return t * t * (3.f - 2.f * t);
    case Easing::EaseOut:
      return 1.f - (1.f - t) * (1.f - t);
  }
  return t;
}
}  // namespace

void Animator::Animate(float dt) {
  if (!controller) return;
  // A trigger (or a condition) met now interrupts a running slide.
  const int next = FindTransition();
  if (next >= 0) {
    const auto& t = controller->transitions[next];
    if (!t.trigger.empty()) triggers_.erase(t.trigger);
    active_ = next;
    elapsed_ = 0.f;
    if (t.slide) offset_ = t.slideFrom;
    // The first step shows the slide exactly at slideFrom, however long the frame took. A duration
    // of zero still finishes in this call, since k is then 1.
    dt = 0.f;
  }
  if (active_ < 0) return;
  const auto& t = controller->transitions[active_];
  elapsed_ += dt;
  const float k = t.duration <= 0.f ? 1.f : std::min(1.f, elapsed_ / t.duration);
  const Vec2 target = t.slide ? t.slideTo : controller->FindState(t.to)->offset;
  // For example, sliding x from 1 to 0 with EaseInOut, a quarter of the duration gives Ease
  // 0.15625 and an offset of 0.84375.
  if (t.slide) offset_ = t.slideFrom + (t.slideTo - t.slideFrom) * Ease(t.easing, k);
  ApplyOffset();
  if (k >= 1.f) {
    offset_ = target;
    ApplyOffset();
    // Cleared before Enter, so hooks see no transition running; a trigger they set waits for the
    // next Animate.
    active_ = -1;
    Enter(t.to);
  }
}

void Animator::PlayClipOf(const std::string& state) {
  const AnimatorState* s = controller ? controller->FindState(state) : nullptr;
  // A state without a clip returns before Stop, so a clip already playing is left alone.
  if (!s || s->clip.empty() || !node()) return;
  auto* player = node()->GetComponent<ClipPlayer>();
  if (!player)
    throw std::runtime_error("animator on " + name() + " has no clip player for '" + s->clip + "'");
  player->Stop();
  player->Play(s->clip);
}

void Animator::Enter(const std::string& state) {
  // Set first, so that hooks read the new state; they run even when the clip fails.
  current_ = state;
  try {
    PlayClipOf(state);
  } catch (const std::exception& e) {
    LogLine("Exception playing the clip of " + name() + " entering " + state + ": " + e.what());
  }
  auto it = hooks_.find(state);
  if (it == hooks_.end()) return;
  for (auto& h : it->second) {
    try {
      h->OnStateEnter(*this);
    } catch (const std::exception& e) {
      // The hook's handler ends; the frame goes on.
      LogLine("Exception in a state hook of " + name() + " entering " + state + ": " + e.what());
    }
  }
}

void Animator::ApplyOffset() {
  if (!node() || !controller) return;
  // A slide of a whole screen clears the screen: on a canvas larger than the reference size
  // (a taller phone, a tablet) it goes as far as the canvas is large.
  Vec2 unit = controller->referenceSize;
  for (const Node* n = node()->parent(); n; n = n->parent())
    if (const auto* canvas = n->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
      // The larger value is taken per axis: a reference of 1080 x 1920 on a canvas of 1080 x 2400
      // makes a y offset of 1 move 2400.
      unit = glm::max(unit, canvas->size());
      break;
    }
  const Vec2 px = offset_ * unit;
  node()->SetLocalPosition(restPosition + Vec3(px.x, px.y, 0.f));
}

}  // namespace platform
