/*
 * Reports the app's screens and user actions to the analytics service and mirrors the reports in
 * the log. Screen visits come in through a subscription to the app controller's state changes,
 * made in Awake and dropped in OnDestroy; the other events are sent when a caller invokes the
 * matching method. Injection has to come first, as both services are used without a null check.
 */
#include "analytics/analytics_tracking_controller.h"

#include "platform/di/container.h"
#include "platform/log/log.h"
#include "platform/services/analytics.h"
#include "state/app_controller.h"

namespace parvel {

void AnalyticsTrackingController::Inject(platform::Container& c) {
  c.Resolve(_appController);
  c.Resolve(analytics_);
}

void AnalyticsTrackingController::Awake() {
  platform::LogLine("AnalyticsTrackingController Awake " + std::to_string(instanceId()));
  // The handler is bound to this object, so the subscription is kept for OnDestroy to release.
  subscriptions_ +=
      _appController->didChangeState.Subscribe(this, &AnalyticsTrackingController::TrackScreenChange);
}

void AnalyticsTrackingController::OnDestroy() {
  // Without this a later state change would call into a destroyed component.
  subscriptions_.Clear();
}

void AnalyticsTrackingController::TrackScreenChange(const AppState* state) {
  // Null, transition and unnamed states do not count as screen visits: they leave neither an event
  // nor a log line.
  if (!state || state->IsTransitionState() || state->stateName().empty()) return;
  analytics_->ScreenVisit(state->stateName());
  platform::LogLine("TrackScreenChange" + state->stateName());
}

void AnalyticsTrackingController::TrackTutorialStep(const AppState* tutorialAppState, bool firstView) {
  // Unlike a screen visit, a null state is still reported here, under an empty name.
  const std::string name = tutorialAppState ? tutorialAppState->stateName() : std::string();
  analytics_->CustomEvent("TutorialPart", {{"name", name}, {"firstView", firstView}});
  platform::LogLine("TrackTutorialStep " + name + " first view: " + (firstView ? "True" : "False"));
}

void AnalyticsTrackingController::trackSelectProductFamily(int selectedFamilyIdx,
                                                           const std::string& selectedProductTitle) {
  analytics_->CustomEvent("SelectProductFamily", {{"id", selectedFamilyIdx}, {"name", selectedProductTitle}});
  platform::LogLine("trackSelectProductFamily " + std::to_string(selectedFamilyIdx) + ", " +
                    selectedProductTitle);
}

void AnalyticsTrackingController::TrackSelectedProduct(int family, int product, const std::string& title) {
  analytics_->CustomEvent("SelectedProduct", {{"productControllerSelectedFamilyIdx", family},
                                              {"productControllerSelectedProductIdx", product},
                                              {"productControllerSelectedProductTitle", title}});
  platform::LogLine("TrackSelectedProduct " + std::to_string(family) + ", " + std::to_string(product) + ", " +
                    title);
}

void AnalyticsTrackingController::TrackTakeScreenshot() {
  analytics_->CustomEvent("TrackTakeScreenshot");
  platform::LogLine("TrackTakeScreenshot");
}

void AnalyticsTrackingController::TrackShareScreenshot() {
  analytics_->CustomEvent("TrackShareScreenshot");
  platform::LogLine("TrackShareScreenshot");
}

void AnalyticsTrackingController::TrackSendEmail() {
  analytics_->CustomEvent("TrackSendEmail");
  platform::LogLine("TrackSendEmail");
}

}  // namespace parvel
