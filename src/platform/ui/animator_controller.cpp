/*
 * Turns an authored JSON description into a checked state machine that can be looked up by name.
 * Loading fills the state list first, because the transitions that follow are validated against it
 * through FindState. The default state is read at the start but checked last, once the names
 * exist. Hooks come out of the factory that StateHookTypes hands back for the asset database.
 */
#include "platform/ui/animator_controller.h"

#include "platform/content/asset_database.h"

namespace platform {

Factory<StateMachineBehaviour>& StateHookTypes(AssetDatabase& db) {
  return db.Types<StateMachineBehaviour>();
}

void AnimatorController::Load(const nlohmann::json& j, LoadContext& ctx) {
  defaultState = ctx.Required<std::string>(j, "defaultState");
  referenceSize = ctx.OptionalVec2(j, "referenceSize", referenceSize);
  // SetWhere replaces the location used in error messages, so the original is kept to build the
  // element paths and is put back after both loops.
  const std::string where = ctx.where();
  if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
    ctx.Fail("states", "expected a list of states");
  const auto& states = j["states"];
  for (size_t i = 0; i < states.size(); ++i) {
    ctx.SetWhere(where + ".states[" + std::to_string(i) + "]");
    AnimatorState s;
    s.name = ctx.Required<std::string>(states[i], "name");
    s.offset = ctx.OptionalVec2(states[i], "offset", Vec2(0.f));
    s.clip = ctx.Optional<std::string>(states[i], "clip", "");
    for (const auto& hook : ctx.Optional<std::vector<std::string>>(states[i], "hooks", {})) {
      // A hook is created by its authored type name; a null result means that the name is not
      // registered.
      auto h = StateHookTypes(ctx.assets()).Create(hook);
      if (!h) ctx.Fail("hooks", "unknown state hook '" + hook + "'");
      s.hooks.push_back(std::move(h));
    }
    // The member needs this-> because the local JSON reference of the same name hides it.
    this->states.push_back(std::move(s));
  }
  // A static empty array gives the reference below something lasting to bind to when there are no
  // transitions.
  static const nlohmann::json kNone = nlohmann::json::array();
  const auto& transitions = j.contains("transitions") ? j["transitions"] : kNone;
  for (size_t i = 0; i < transitions.size(); ++i) {
    ctx.SetWhere(where + ".transitions[" + std::to_string(i) + "]");
    const auto& t = transitions[i];
    AnimatorTransition tr;
    tr.from = ctx.Optional<std::string>(t, "from", "");
    tr.to = ctx.Required<std::string>(t, "to");
    tr.trigger = ctx.Optional<std::string>(t, "trigger", "");
    tr.bools = ctx.Optional<std::map<std::string, bool>>(t, "bools", {});
    tr.ints = ctx.Optional<std::map<std::string, int>>(t, "ints", {});
    if (!FindState(tr.to)) ctx.Fail("to", "no state '" + tr.to + "'");
    if (!tr.from.empty() && !FindState(tr.from)) ctx.Fail("from", "no state '" + tr.from + "'");
    // A transition with just a target, such as {"to": "Open"}, is refused here.
    if (tr.trigger.empty() && tr.bools.empty() && tr.ints.empty())
      ctx.Fail("trigger", "a transition needs a trigger or a condition");
    tr.duration = ctx.Optional<float>(t, "duration", 0.f);
    if (tr.duration < 0.f) ctx.Fail("duration", "must not be negative");
    if (t.contains("slideFrom")) {
      tr.slide = true;
      tr.slideFrom = ctx.OptionalVec2(t, "slideFrom", Vec2(0.f));
      // The slide ends at the target state's own offset unless authored otherwise. The dereference
      // relies on the check of tr.to above having failed the load for an unknown name.
      tr.slideTo = ctx.OptionalVec2(t, "slideTo", FindState(tr.to)->offset);
    }
    static const std::pair<const char*, Easing> kEasings[] = {
        {"linear", Easing::Linear}, {"easeInOut", Easing::EaseInOut}, {"easeOut", Easing::EaseOut}};
    tr.easing = ctx.OptionalChoice(t, "easing", Easing::EaseOut, kEasings);
    this->transitions.push_back(tr);
  }
  ctx.SetWhere(where);
  if (!FindState(defaultState)) ctx.Fail("defaultState", "no state '" + defaultState + "'");
}

// Linear search by exact name; with duplicate names the first state wins. The pointer refers into
// the states vector, so adding states may invalidate it.
const AnimatorState* AnimatorController::FindState(const std::string& name) const {
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace platform
