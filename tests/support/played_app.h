#pragma once
// The app as `parvel run` plays it, the renderer gathering every frame and drawing only those
// read back (the screenshot's, on the null backend: no GPU), played along the typical run up to
// a chosen picture. Benchmarks and budgets start their frames from here.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "composition/application.h"
#include "platform/di/registry.h"
#include "platform/render/null_backend.h"
#include "platform/render/render_system.h"
#include "platform/storage/data_folder.h"
#include "platform/ui/ui_system.h"
#include "session/scenario.h"
#include "session/session_driver.h"

namespace parvel::testing {

struct PlayedApp {
  std::filesystem::path data = platform::DataFolder::MakeTemporary("parvel-bench");
  std::unique_ptr<parvel::Application> app;
  platform::RenderSystem* renderer = nullptr;  // the app's
  std::unique_ptr<parvel::SessionDriver> driver;
  parvel::Scenario typical =
      parvel::Scenario::Load(parvel::Application::DefaultContentRoot() / "scenarios" / "typical_run.json");

  PlayedApp() {
    parvel::ApplicationOptions o;
    o.dataFolder = data;
    app = std::make_unique<parvel::Application>(o);
    platform::Registry::Get().log().SetEcho(false);
    parvel::RendererChoice choice;
    choice.yardBehind = false;
    renderer = &app->AttachRenderer(std::make_unique<platform::NullBackend>(), choice);
    app->Start();
    driver = std::make_unique<parvel::SessionDriver>(*app, data / "out", nullptr);
    driver->progress = [](const std::string&) {};
  }
  ~PlayedApp() {
    driver.reset();
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  // The typical run's steps up to (not with) the first picture named `name`, pictures left out.
  void PlayUntil(const std::string& name) {
    parvel::Scenario part;
    part.name = typical.name;
    for (const auto& s : typical.steps) {
      const auto* picture = std::get_if<parvel::PictureStep>(&s.action);
      if (picture && picture->name == name) break;
      if (!picture) part.steps.push_back(s);
    }
    const parvel::SessionResult r = driver->Play(part);
    if (!r.ok) throw std::runtime_error(r.message);
  }
};

}  // namespace parvel::testing
