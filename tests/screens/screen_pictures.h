#pragma once
// Pictures of the screens for a person to look at: with PARVEL_RENDER_DUMP=folder, the screen
// tests that take pictures draw the app (the yard as the camera image behind it) and keep the
// PNGs in folder/frames/; without it nothing is drawn and picture steps are left out.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "composition/application.h"
#include "platform/ar/simulated_yard_provider.h"
#include "platform/ar/synthetic_environment_image.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_system.h"
#include "session/picture_source.h"

namespace parvel::testing {

class ScreenPictures : public PictureSource {
 public:
  // Nothing when the variable is not set.
  static std::unique_ptr<ScreenPictures> FromEnvironment(Application& app) {
    const char* dump = std::getenv("PARVEL_RENDER_DUMP");
    if (!dump || !*dump) return nullptr;
    return std::unique_ptr<ScreenPictures>(new ScreenPictures(app, dump));
  }
  const std::filesystem::path& folder() const { return folder_; }
  platform::RgbImage Capture() override { return renderer_->Capture(); }

 private:
  ScreenPictures(Application& app, std::filesystem::path folder) : folder_(std::move(folder)) {
    backend_ = std::make_unique<platform::gles::GlesBackend>();
    renderer_ = std::make_unique<platform::RenderSystem>(app.world(), *backend_, app.renderSettings());
    renderer_->SetUiDrawList(&app.ui().drawList());
    camera_ = std::make_unique<platform::SyntheticEnvironmentImage>(
        platform::SyntheticEnvironment::FromYard(app.arProvider().environment()));
    renderer_->SetCameraImage(camera_.get());
    renderer_->Attach();
  }
  std::filesystem::path folder_;
  std::unique_ptr<platform::gles::GlesBackend> backend_;
  std::unique_ptr<platform::SyntheticEnvironmentImage> camera_;
  std::unique_ptr<platform::RenderSystem> renderer_;
};

}  // namespace parvel::testing
