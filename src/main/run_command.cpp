/*
 * Sets up the `run` subcommand, which plays a session without a window and leaves its log,
 * pictures and data in one output folder. The callback settles which scenario applies and calls
 * Run. Run checks the arguments, reads the scenario, prepares the folder, builds the application,
 * tries to attach a renderer, starts the app and plays the steps through a SessionDriver.
 * Afterwards it collects failures from the scenes, the registry, the file copy and the log. Exit
 * code 2 stands for a request that was refused, 1 for a run that went wrong.
 */
#include "main/run_command.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "composition/application.h"
#include "main/commands.h"
#include "platform/ar/simulated_yard_provider.h"
#include "platform/ar/synthetic_environment_image.h"
#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/log/log.h"
#include "platform/log/terminal.h"
#include "platform/net/url_opener.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/render_system.h"
#include "platform/runtime/world.h"
#include "platform/scenes/scene_manager.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/deployment_settings.h"
#include "platform/storage/files.h"
#include "platform/ui/ui_system.h"
#include "product/product_family.h"
#include "resellers/order_mail_sender.h"
#include "session/picture_source.h"
#include "session/renderer_pictures.h"
#include "session/run_folder.h"
#include "session/scenario.h"
#include "session/session_driver.h"

namespace parvel {

namespace {
// Zero for width and height means that the screen size was not given, and an empty settings,
// scenario or content means the same for those. Run relies on this to tell a choice from a
// default.
struct RunOptions {
  std::string out = "out/session";
  int frames = 600;
  std::string settings;
  std::string lang = "en";
  std::string scenario;
  std::string device = "devices.Phone";
  int width = 0;
  int height = 0;
  int every = 0;
  bool drawEveryFrame = false;
  bool keepData = false;
  std::string content;
  StartChoice start;
};

// Where the run's price requests went: through the relay of the settings, or into the outbox.
std::string PriceRequestSummary(Application& app) {
  namespace fs = std::filesystem;
  OrderMailSettings mail;
  try {
    // Settings that can't be read as mail settings end the summary here with the reason, as there
    // is then no telling which of the two routes applies.
    mail = OrderMailSettings::FromDeployment(app.settings());
  } catch (const platform::SettingError& e) {
    return "Price requests: none sent: " + platform::OneLine(e.what()) + "\n";
  }
  if (mail.hasRelay()) {
    int sent = 0;
    // Each line holding the quoted event name counts as one sent mail. If the file can't be
    // opened, the loop does not run and the count stays 0.
    std::ifstream in(app.dataFolder().File("analytics.jsonl"));
    for (std::string line; std::getline(in, line);)
      sent += line.find("\"TrackSendEmail\"") != std::string::npos;
    return "Price requests: " + std::to_string(sent) + " sent through the mail relay " +
           platform::OneLine(mail.smtpHost) + ":" + std::to_string(mail.smtpPort) + "\n";
  }
  const fs::path outbox = app.dataFolder().File("outbox");
  int written = 0;
  std::error_code ec;
  // With the error code passed in, a missing outbox gives an empty iteration instead of an
  // exception, so the count is simply 0.
  for (const auto& e : fs::directory_iterator(outbox, ec)) written += e.path().extension() == ".eml";
  std::string text = "Price requests: " + std::to_string(written) + " written to the outbox " +
                     outbox.string() + " (no mail relay set)\n";
  if (const auto* links = app.recordedLinks()) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test: a web link with "mailto:" further in is not counted.
    const auto mailto = std::count_if(links->opened().begin(), links->opened().end(),
                                      [](const std::string& url) { return url.rfind("mailto:", 0) == 0; });
    if (mailto > 0)
      text += "Price requests handed to the mail program: " + std::to_string(mailto) + " (the links in " +
              links->file().string() + ")\n";
  }
  return text;
}

// The device profiles the packaged content holds, for the help: "Phone (devices.Phone, 1080 x 1920)".
std::string KnownDeviceProfiles() {
  namespace fs = std::filesystem;
  std::string known;
  std::error_code ec;
  // This runs while the command line is being set up, so a missing folder must not throw. It
  // leaves the text empty, and the help then drops the list.
  for (const auto& e : fs::directory_iterator(Application::DefaultContentRoot() / "devices", ec)) {
    if (e.path().extension() != ".json") continue;
    std::ifstream in(e.path());
    // The last argument turns parse exceptions off: a malformed file comes back as a discarded
    // value and is skipped, so it can't stop the other commands from being set up.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("assets") || !j["assets"].is_array()) continue;
    for (const auto& a : j["assets"]) {
      // The object test has to stay first, because value() throws on anything that is not a JSON
      // object.
      if (!a.is_object() || a.value("type", "") != "DeviceProfile" || !a.contains("id") ||
          !a["id"].is_string())
        continue;
      const std::string id = a["id"];
      std::string size;
      // The size is optional in the help: unless the screen is an array of exactly two numbers,
      // the profile is listed by name and id alone.
      if (a.contains("screen") && a["screen"].is_array() && a["screen"].size() == 2 &&
          a["screen"][0].is_number() && a["screen"][1].is_number())
        size = ", " + std::to_string(a["screen"][0].get<int>()) + " x " +
               std::to_string(a["screen"][1].get<int>());
      // The prefix "devices." is eight characters long, so "devices.Phone" is shown as "Phone"; an
      // id without the prefix is shown whole.
      const std::string shortName = id.rfind("devices.", 0) == 0 ? id.substr(8) : id;
      known += (known.empty() ? "" : "; ") + shortName + " (" + id + size + ")";
    }
  }
  return known;
}

// The run's own files: a failure to write one is the run's failure, said on stderr.
bool CopyIfThere(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  // A source that does not exist counts as success, since a session need not have produced the
  // file. Only a failed read or write returns false.
  if (!std::filesystem::exists(from, ec)) return true;
  try {
    platform::WriteFileBytes(to, platform::ReadFileBytes(from));
    return true;
  } catch (const platform::FileError& e) {
    platform::LogLine(std::string("Cannot copy ") + from.string() + ": " + e.what());
    std::cerr << "parvel run: " << platform::OneLine(e.what()) << "\n";
    return false;
  }
}

// The development panels' first product must be in the catalogue; empty when it is.
std::string WrongProductChoice(Application& app, const StartChoice& start) {
  const auto families = app.assets().All<ProductFamily>();
  // A product given without a family is checked against family 0.
  const int family = start.familyIdx.value_or(0);
  if (start.familyIdx && families.empty()) return "--family: the catalogue has no product families";
  if (start.familyIdx && (family < 0 || family >= static_cast<int>(families.size())))
    return "--family " + std::to_string(family) + ": the catalogue has the families 0 to " +
           std::to_string(families.size() - 1);
  // Without a product there is nothing left to check. The range test matters for the index below,
  // which must lie inside the catalogue.
  if (!start.productIdx || families.empty() || family < 0 || family >= static_cast<int>(families.size()))
    return "";
  const int products = families[static_cast<size_t>(family)]->productsCount();
  if (*start.productIdx < 0 || *start.productIdx >= products)
    return "--product " + std::to_string(*start.productIdx) + ": family " + std::to_string(family) +
           " has the products 0 to " + std::to_string(products - 1);
  return "";
}

// The checks run from cheap to costly: argument mistakes return before the output folder is
// touched or the application built. Once the session has started, failures no longer return early.
// They set the code to 1 and the run goes on, so that one run reports all of its problems.
int Run(const RunOptions& o) {
  namespace fs = std::filesystem;
  if (o.out.empty()) {
    std::cerr << "parvel run: --out needs a folder (it was given as an empty text)\n";
    return 2;
  }
  std::error_code absoluteEc;
  // Every path of the run is built from this one, so it is made absolute once and no longer
  // depends on the working directory.
  const fs::path out = fs::absolute(o.out, absoluteEc);
  if (absoluteEc) {
    std::cerr << "parvel run: --out " << platform::OneLine(o.out) << ": " << absoluteEc.message() << "\n";
    return 2;
  }
  // True when exactly one of the two is set. 1080 with 0 is refused, while 0 with 0 passes as no
  // size given.
  if ((o.width > 0) != (o.height > 0)) {
    std::cerr << "parvel run: --width and --height go together\n";
    return 2;
  }
  const fs::path content = o.content.empty() ? Application::DefaultContentRoot() : fs::path(o.content);
  if (!o.settings.empty()) {
    // A settings file that was named but cannot be read would quietly run without a relay.
    std::error_code settingsEc;
    // The read serves only to get the error text that says why the file can't be used. Something
    // that is not a regular file but can still be read, such as a pipe, passes.
    if (!fs::is_regular_file(o.settings, settingsEc)) {
      try {
        platform::ReadFileBytes(o.settings);
      } catch (const platform::FileError& e) {
        std::cerr << "parvel run: --settings: " << platform::OneLine(e.what()) << "\n";
        return 2;
      }
    }
  }
  {
    // An unknown language would quietly fall back to English: say so instead.
    const fs::path tables = content / "localization";
    // The language becomes a file name: "de" needs localization/de.json. A separator or a dot is
    // refused even if the resulting path exists, so the name can't lead to another folder or to a
    // file with a longer name.
    if (!fs::is_regular_file(tables / (o.lang + ".json")) ||
        o.lang.find_first_of("/\\.") != std::string::npos) {
      std::string known;
      std::error_code dirEc;
      for (const auto& e : fs::directory_iterator(tables, dirEc))
        if (e.path().extension() == ".json") known += (known.empty() ? "" : ", ") + e.path().stem().string();
      std::cerr << "parvel run: no texts in the language '" << platform::OneLine(o.lang)
                << "' (known: " << known << ")\n";
      return 2;
    }
  }
  // Read the scenario first: a mistake in it should cost no start-up.
  std::unique_ptr<Scenario> scenario;
  if (!o.scenario.empty()) {
    try {
      scenario = std::make_unique<Scenario>(Scenario::Load(o.scenario));
    } catch (const ScenarioError& e) {
      std::cerr << "parvel run: " << platform::OneLine(e.what()) << "\n";
      return 2;
    }
  }
  // A scenario is written for a freshly installed phone: a data folder left by an earlier run
  // (tutorials seen, a downloaded list) would take it down another path.
  try {
    // Failure comes in two forms here: a returned text means that the folder was refused, which is
    // exit code 2, while an exception means that a file operation failed, which is 1.
    if (const std::string refused = RunFolder::Prepare(out, o.keepData); !refused.empty()) {
      std::cerr << "parvel run: " << platform::OneLine(refused) << "\n";
      return 2;
    }
  } catch (const platform::FileError& e) {
    std::cerr << "parvel run: " << platform::OneLine(e.what()) << "\n";
    return 1;
  }
  ApplicationOptions options;
  options.dataFolder = out / "data";
  options.logFile = out / "log.txt";
  // The phone's gallery and what it shared stay in the run's folder, for looking at.
  options.galleryFolder = out / "gallery";
  options.sharedFolder = out / "shared";
  options.language = o.lang;
  options.contentRoot = content;
  options.deviceProfile = o.device;
  options.screenWidth = o.width;
  options.screenHeight = o.height;
  if (!o.settings.empty()) options.settingsFile = o.settings;
  // The clock is set only if the scenario names one; otherwise the application's own default
  // stays.
  if (scenario && !scenario->clock.empty()) options.clock = scenario->clock;
  options.start = o.start;
  Application app(options);
  // This check needs the catalogue, which is reached through the application, so it can't join the
  // argument checks above. It still comes before Start, so a wrong index plays no frames.
  if (const std::string wrong = WrongProductChoice(app, o.start); !wrong.empty()) {
    std::cerr << "parvel run: " << wrong << "\n";
    return 2;
  }

  // Pictures need the GLES renderer; without one the run goes on and picture steps fail.
  std::unique_ptr<RendererPictures> pictures;
  try {
    // Nobody watches a headless run: only the frames that become pictures are drawn.
    RendererChoice choice;
    choice.drawOnlyWhenAsked = !o.drawEveryFrame;
    platform::RenderSystem& renderer =
        app.AttachRenderer(std::make_unique<platform::gles::GlesBackend>(), choice);
    pictures = std::make_unique<RendererPictures>(renderer, app.world());
  } catch (const std::exception& e) {
    platform::LogLine(std::string("No renderer: ") + e.what());
    std::cerr << "parvel run: no renderer, so no pictures: " << platform::OneLine(e.what()) << "\n";
    if (o.every > 0) std::cerr << "parvel run: --every writes no flip-book without a renderer\n";
  }

  app.Start();
  int code = 0;
  if (scenario) {
    SessionDriver driver(app, out, pictures.get(), o.every);
    const SessionResult result = driver.Play(*scenario);
    // Built once and used three times, so that stderr, the log and summary.txt carry the same
    // text.
    const std::string summary = SessionDriver::Summary(*scenario, result) + PriceRequestSummary(app);
    std::cerr << summary;
    auto& log = platform::Registry::Get().log();
    const bool echo = log.echo();
    // The summary has just gone to stderr. Echo is off while its lines enter the log, so they
    // don't show up twice, and is then put back to what it was.
    log.SetEcho(false);
    for (size_t start = 0; start < summary.size();) {
      // Without a further newline find returns npos, and min cuts that to the end of the text. For
      // "a\nb" the pieces are 0 to 1 and 2 to 3. A newline at the very end adds no empty log line,
      // because start then equals the size.
      const size_t end = std::min(summary.find('\n', start), summary.size());
      platform::LogLine(std::string_view(summary).substr(start, end - start));
      start = end + 1;
    }
    log.SetEcho(echo);
    try {
      platform::WriteFileBytes(out / "summary.txt", summary);
    } catch (const platform::FileError& e) {
      std::cerr << "parvel run: " << platform::OneLine(e.what()) << "\n";
      code = 1;
    }
    if (!result.ok) code = 1;
  } else {
    SessionDriver driver(app, out, pictures.get(), o.every);
    driver.phone();
    // The plain run is a scenario with a single wait step, so both branches go through Play and
    // report failure in the same way.
    Scenario plain;
    plain.name = "frames";
    plain.steps.push_back({1, WaitStep{o.frames, 0.0}, "wait frames=" + std::to_string(o.frames)});
    const SessionResult result = driver.Play(plain);
    platform::LogLine("Session ended after " + std::to_string(result.frames) + " frames");
    std::cerr << "parvel run: " << result.frames << " frames; log in " << (out / "log.txt").string() << "\n";
    if (!result.ok) {
      std::cerr << "parvel run: " << platform::OneLine(result.message) << "\n";
      code = 1;
    }
  }
  // A scene group that failed to load need not have failed a step, so it is counted separately and
  // fails the run even when the session itself was fine.
  if (const int failed = app.scenes().failedLoads(); failed > 0) {
    std::cerr << "parvel run: " << failed << " scene group" << (failed == 1 ? "" : "s")
              << " could not be loaded (see " << (out / "log.txt").string() << ")\n";
    code = 1;
  }
  // Only the first fault is spelled out and the rest are counted: with three faults the line ends
  // in "(and 2 more)".
  if (const int faults = platform::Registry::Get().setupFaults(); faults > 0) {
    std::cerr << "parvel run: " << platform::Registry::Get().firstSetupFault()
              << (faults > 1 ? " (and " + std::to_string(faults - 1) + " more)" : "") << " (see "
              << platform::OneLine((out / "log.txt").string()) << ")\n";
    code = 1;
  }
  // The copy is taken after the session has been played, so that it holds the events of the whole
  // run.
  if (!CopyIfThere(app.dataFolder().File("analytics.jsonl"), out / "analytics.jsonl")) code = 1;
  // Asked last because the steps above write to the log too, and an error in any of those writes
  // should still count.
  if (const std::string& error = platform::Registry::Get().log().fileError(); !error.empty()) {
    std::cerr << "parvel run: " << platform::OneLine(error) << "\n";
    code = 1;
  }
  return code;
}
}  // namespace

void AddRunCommand(CLI::App& cli) {
  auto* run = cli.add_subcommand("run", "Play the headless session in the simulated yard");
  AddLogOptions(*run, false);
  // Shared with the callback, which runs only after this function has returned. The options below
  // write straight into it, so the struct's initial values are the defaults.
  auto o = std::make_shared<RunOptions>();
  run->add_option("--out", o->out,
                  "Output folder: log.txt, summary.txt, analytics.jsonl, frames/, gallery/ (the phone's "
                  "albums), shared/ (copies of what was shared), data/ (the app's data folder)");
  run->add_option("--scenario", o->scenario,
                  "Scenario to play (content/scenarios/*.json); without it and --frames: the typical run");
  run->add_option("--frames", o->frames, "Frames to run without a scenario")->check(CLI::Range(1, 10000000));
  run->add_option("--width", o->width, "Screen width in pixels (with --height)")->check(CLI::Range(1, 8192));
  run->add_option("--height", o->height, "Screen height in pixels (with --width)")
      ->check(CLI::Range(1, 8192));
  // The profiles are read from disk here, before the arguments are parsed, because the help text
  // has to name them.
  const std::string devices = KnownDeviceProfiles();
  run->add_option("--device", o->device,
                  "Device profile by its name or id (content/devices)" +
                      (devices.empty() ? std::string() : ": " + devices))
      ->capture_default_str();
  run->add_option("--every", o->every, "Write every N-th frame to flipbook/")->check(CLI::Range(0, 1000000));
  run->add_flag("--draw-every-frame", o->drawEveryFrame,
                "Draw every frame on the GPU, not only those that become pictures (slower; same pictures)");
  run->add_flag("--keep-data", o->keepData,
                "Start with the app's data of an earlier run in the same folder (default: a fresh phone)");
  run->add_option("--settings", o->settings, "Deployment settings file (JSON)");
  run->add_option("--lang", o->lang, "Language of the texts (en, de)");
  run->add_option("--content", o->content, "Content folder (the packaged content by default)");
  run->add_option("--scene", o->start.scene,
                  "Scene groups to start with: release, or a development panel (debug, test; "
                  "content/project.json)");
  run->add_option("--family", o->start.familyIdx, "Product family the debug or test panel shows first")
      ->check(CLI::Range(0, 1000));
  run->add_option("--product", o->start.productIdx, "Product of that family the panel shows first")
      ->check(CLI::Range(0, 1000));
  run->callback([o, run] {
    // An option given as an empty text replaces the default, so this can be empty although the
    // struct starts with a value.
    if (o->start.scene.empty()) {
      std::cerr
          << "parvel run: --scene needs the name of a start (release, debug, test; content/project.json)\n";
      SetExitCode(2);
      return;
    }
    const bool release = o->start.scene == StartChoice::kRelease;
    // The optionals tell an index of 0 from no index, so even --family 0 is refused with the
    // release start.
    if (release && (o->start.familyIdx || o->start.productIdx)) {
      std::cerr << "parvel run: --family and --product go with --scene debug or test\n";
      SetExitCode(2);
      return;
    }
    // With neither a scenario nor a frame count, play the typical run, or the panel's own
    // (an unknown start is refused by the app, with the known ones).
    if (o->scenario.empty() && run->count("--frames") == 0) {
      const auto scenarios = Application::DefaultContentRoot() / "scenarios";
      // The start's name becomes part of a file name here, so one with a separator or a dot is
      // left alone and passed on unchanged.
      const bool plain = o->start.scene.find_first_of("/\\.") == std::string::npos;
      if (release)
        o->scenario = (scenarios / "typical_run.json").string();
      else if (plain && std::filesystem::is_regular_file(scenarios / (o->start.scene + ".json")))
        o->scenario = (scenarios / (o->start.scene + ".json")).string();
    }
    try {
      SetExitCode(Run(*o));
    } catch (const std::exception& e) {
      std::cerr << "parvel run: " << platform::OneLine(e.what()) << "\n";
      SetExitCode(1);
    }
  });
}

}  // namespace parvel
