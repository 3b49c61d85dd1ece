/*
 * Reads one tutorial step from JSON, fills a tutorial screen from it and keeps its seen flag in
 * the settings store. Load has to run first, because the flag is stored under the stepId it reads.
 * The overloads that take no store or localization resolve them from the project container and
 * hand them to the overloads that do the work, so both services must be bound there.
 */
#include "app/tutorial_step_model.h"

#include "platform/content/asset_database.h"
#include "platform/content/load_context.h"
#include "platform/di/registry.h"
#include "platform/services/localization.h"
#include "platform/storage/settings_store.h"
#include "state/app_state.h"

namespace parvel {

void TutorialStepModel::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  stepId = ctx.Required<std::string>(j, "stepId");
  if (stepId.empty()) ctx.Fail("stepId", "may not be empty: it is the key of the seen flag");
  stepOrdinal = ctx.Optional<int>(j, "stepOrdinal", 0);
  title = ctx.Optional<std::string>(j, "title", "");
  description = ctx.Optional<std::string>(j, "description", "");
  doneText = ctx.Optional<std::string>(j, "doneText", "");
  unlockConfirmAfterTime = ctx.Optional<float>(j, "unlockConfirmAfterTime", 0.f);
  illustration = ctx.Optional<std::string>(j, "illustration", "");
  const std::string clip = ctx.Optional<std::string>(j, "video", "");
  // An empty clip name counts as no video, so the view receives nullopt rather than an empty
  // string.
  video = clip.empty() ? std::nullopt : std::optional<std::string>(clip);
  // The member has the same name as its type, so the type must be written with its namespace here.
  AppState = ctx.OptionalAssetRef<parvel::AppState>(j, "AppState");
}

// A missing key reads as 0, so a step that was never stored is unseen; any nonzero value counts as
// seen.
bool TutorialStepModel::alreadySeen(const platform::SettingsStore& store) const {
  return store.GetInt(stepId, 0) != 0;
}

void TutorialStepModel::setAlreadySeen(platform::SettingsStore& store, bool seen) const {
  store.SetInt(stepId, seen ? 1 : 0);
}

bool TutorialStepModel::alreadySeen() const {
  return alreadySeen(*platform::Registry::Get().project().Resolve<platform::SettingsStore>());
}

void TutorialStepModel::setAlreadySeen(bool seen) const {
  setAlreadySeen(*platform::Registry::Get().project().Resolve<platform::SettingsStore>(), seen);
}

void TutorialStepModel::ConfigureView(TutorialView& view, const platform::Localization& loc,
                                      const platform::SettingsStore& store) const {
  view.SetTitle(loc.Translate(title));
  view.SetTutorialAppState(AppState);
  view.SetDescription(loc.Translate(description));
  view.SetDoneText(loc.Translate(doneText));
  view.SetFirstView(!alreadySeen(store));
  view.SetUnlockConfirmAfterTime(unlockConfirmAfterTime);
  view.SetVideoClip(video);
  view.SetIllustration(illustration);
}

void TutorialStepModel::ConfigureView(TutorialView& view) const {
  auto& project = platform::Registry::Get().project();
  ConfigureView(view, *project.Resolve<platform::Localization>(),
                *project.Resolve<platform::SettingsStore>());
}

void RegisterTutorialTypes(platform::AssetDatabase& db) {
  db.assetTypes().Register<TutorialStepModel>("TutorialStepModel");
}

}  // namespace parvel
