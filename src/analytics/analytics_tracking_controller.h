/*
 * Declares a scene component that gets its two services by injection, listens to state changes
 * from Awake to OnDestroy, and offers callers a method for each kind of user action it can report.
 */
#pragma once
// Turns user actions and screen changes into analytics events, each also written to the log.
#include <string>

#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"

namespace platform {
class Analytics;
}

namespace parvel {

class AppController;
class AppState;

class AnalyticsTrackingController : public platform::ComponentOf<AnalyticsTrackingController> {
 public:
  void Inject(platform::Container& c) override;
  void Awake() override;
  void OnDestroy() override;

  // Handler of the state-change subscription; a null state is ignored.
  void TrackScreenChange(const AppState* state);
  void TrackTutorialStep(const AppState* tutorialAppState, bool firstView);
  void trackSelectProductFamily(int selectedFamilyIdx, const std::string& selectedProductTitle);
  void TrackSelectedProduct(int productControllerSelectedFamilyIdx, int productControllerSelectedProductIdx,
                            const std::string& productControllerSelectedProductTitle);
  void TrackTakeScreenshot();
  void TrackShareScreenshot();
  void TrackSendEmail();

 private:
  // Both pointers stay null until Inject has run, and neither object is owned here.
  AppController* _appController = nullptr;
  platform::Analytics* analytics_ = nullptr;
  platform::Subscriptions subscriptions_;
};

}  // namespace parvel
