#pragma once
// One tutorial: its texts (term keys), picture or video, lock time and state, and whether the
// user has seen it, kept as one integer under `stepId` in the stored settings (1 seen, 0 or
// absent not seen). The asset itself stays read-only; only the store is written.
#include <optional>
#include <string>

#include "platform/content/asset.h"

namespace platform {
class AssetDatabase;
class Localization;
class SettingsStore;
}  // namespace platform

namespace parvel {

class AppState;

// What ConfigureView fills; the tutorial screen implements it.
class TutorialView {
 public:
  virtual ~TutorialView() = default;
  virtual void SetTitle(const std::string& text) = 0;
  virtual void SetTutorialAppState(const parvel::AppState* state) = 0;
  virtual void SetDescription(const std::string& text) = 0;
  virtual void SetDoneText(const std::string& text) = 0;
  virtual void SetFirstView(bool firstView) = 0;
  virtual void SetUnlockConfirmAfterTime(float seconds) = 0;
  virtual void SetVideoClip(const std::optional<std::string>& clip) = 0;
  virtual void SetIllustration(const std::string& picture) = 0;
};

class TutorialStepModel : public platform::Asset {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;

  bool alreadySeen(const platform::SettingsStore& store) const;
  void setAlreadySeen(platform::SettingsStore& store, bool seen) const;
  // The same against the stored settings of the project container.
  bool alreadySeen() const;
  void setAlreadySeen(bool seen) const;

  // Fills a freshly loaded tutorial screen; firstView is read now, before the opener may set
  // the flag.
  void ConfigureView(TutorialView& view, const platform::Localization& loc,
                     const platform::SettingsStore& store) const;
  void ConfigureView(TutorialView& view) const;

  std::string stepId;
  int stepOrdinal = 0;
  std::string title;
  std::string description;
  std::string doneText;
  float unlockConfirmAfterTime = 0.f;
  std::string illustration;                    // picture resource
  std::optional<std::string> video;            // clip resource, or none
  const parvel::AppState* AppState = nullptr;  // named as the authored field
};

void RegisterTutorialTypes(platform::AssetDatabase& db);

}  // namespace parvel
