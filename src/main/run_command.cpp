#include "main/run_command.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/application.h"
#include "main/commands.h"
#include "platform/log/log.h"

namespace parvel {

namespace {
struct RunOptions {
  std::string out = "out/session";
  int frames = 600;
  std::string settings;
  std::string lang = "en";
};

int Run(const RunOptions& o) {
  namespace fs = std::filesystem;
  const fs::path out = fs::absolute(o.out);
  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec) {
    std::cerr << "parvel run: cannot make the output folder " << out << ": " << ec.message() << "\n";
    return 2;
  }
  fs::remove(out / "log.txt", ec);
  ApplicationOptions options;
  options.dataFolder = out / "data";
  options.logFile = out / "log.txt";
  options.language = o.lang;
  if (!o.settings.empty()) options.settingsFile = o.settings;
  Application app(options);
  app.Start();
  for (int i = 0; i < o.frames; ++i) app.RunFrames(1);
  platform::LogLine("Session ended after " + std::to_string(o.frames) + " frames");
  std::cerr << "parvel run: " << o.frames << " frames; log in " << (out / "log.txt").string() << "\n";
  return 0;
}
}  // namespace

void AddRunCommand(CLI::App& cli) {
  auto* run = cli.add_subcommand("run", "Play the headless session in the simulated yard");
  auto o = std::make_shared<RunOptions>();
  run->add_option("--out", o->out, "Output folder: log.txt, data/ (the app's data folder)");
  run->add_option("--frames", o->frames, "Frames to run")->check(CLI::PositiveNumber);
  run->add_option("--settings", o->settings, "Deployment settings file (JSON)");
  run->add_option("--lang", o->lang, "Language of the texts (en, de)");
  run->callback([o] {
    try {
      SetExitCode(Run(*o));
    } catch (const std::exception& e) {
      std::cerr << "parvel run: " << e.what() << "\n";
      SetExitCode(1);
    }
  });
}

}  // namespace parvel
