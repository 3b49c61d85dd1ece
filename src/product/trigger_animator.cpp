/*
 * Schedules one trigger per activation. OnEnable fixes the due time and starts the waiting task,
 * and OnDisable stops it, so a new activation begins the whole delay again.
 */
#include "product/trigger_animator.h"

#include <cmath>

#include "platform/content/field_loader.h"
#include "platform/log/log.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/ui/animator.h"

namespace parvel {

void TriggerAnimator::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  platform::LoadFields(*this, data, ctx);
  // The negated comparison also catches not-a-number.
  if (!(triggerTime >= 0.f) || !std::isfinite(triggerTime))
    ctx.Fail("triggerTime", "must be zero or more seconds");
}

void TriggerAnimator::FindAnimator() {
  _animator = GetComponent<platform::Animator>();
}

void TriggerAnimator::Start() {
  FindAnimator();
}

void TriggerAnimator::OnEnable() {
  StartTask(FireLater(world()->clock().time + triggerTime));
}

void TriggerAnimator::OnDisable() {
  StopAllTasks();
}

platform::Task TriggerAnimator::FireLater(double due) {
  // At least one frame later, so that Start has found the player.
  co_await platform::NextFrame();
  const double now = world()->clock().time;
  // Waits only for what the first frame left over: with due 12 and now 10.02 that is 1.98 seconds.
  // A triggerTime of 0 fires on that next frame.
  if (now < due) co_await platform::WaitSeconds(due - now);
  if (!_animator) FindAnimator();
  if (!_animator) {
    platform::LogLine("TriggerAnimator " + name() + ": no animation player for trigger " + triggerName);
    co_return;
  }
  _animator->SetTrigger(triggerName);
  ++firedCount;
}

}  // namespace parvel
