// The browser build's entry: makes the app and hands it to the page's animation frames. The
// runtime stays when main returns.
#include <memory>
#include <string>

#include "platform/log/log.h"
#include "platform/web/page.h"
#include "web/web_app.h"

int main() {
  std::shared_ptr<parvel::WebApp> app;
  try {
    app = std::make_shared<parvel::WebApp>();
  } catch (const std::exception& e) {
    platform::LogLine(std::string("The app could not start: ") + e.what());
    platform::web::HideProgress();
    platform::web::ShowStatus(std::string("The app could not start: ") + e.what());
    platform::web::ReportSessionEnded(false, e.what());
    return 1;
  }
  platform::web::RunAnimationFrames([app](double milliseconds) { return app->Frame(milliseconds); });
  return 0;
}
