#include "main/commands.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "platform/text/numbers.h"

#include "main/catalogue_command.h"
#include "main/designs_command.h"
#include "main/model_command.h"
#include "main/photo_command.h"
#include "main/render_command.h"
#include "main/resellers_command.h"
#include "main/run_command.h"
#include "main/shade_command.h"
#include "main/sun_command.h"
#include "platform/di/registry.h"
#include "platform/log/log.h"
#include "platform/log/terminal.h"

namespace parvel {

namespace {
int exitCode = 0;
// The subcommand whose --log file was opened, for the last word on it, and whether the user named
// the file (the default one in the temporary folder only warns).
std::string logCommand;
bool logNamed = false;
}  // namespace

void AddCommands(CLI::App& cli) {
  AddRunCommand(cli);
  AddCatalogueCommand(cli);
  AddResellersCommand(cli);
  AddSunCommand(cli);
  AddRenderCommand(cli);
  AddModelCommand(cli);
  AddPhotoCommand(cli);
  AddDesignsCommand(cli);
  AddShadeCommand(cli);
}

bool ParseSchemes(const std::vector<std::string>& values, std::vector<std::pair<int, int>>& schemes,
                  std::string& error) {
  for (const auto& s : values) {
    const auto eq = s.find('=');
    try {
      if (eq == std::string::npos) throw std::invalid_argument(s);
      size_t used = 0;
      const int set = std::stoi(s.substr(0, eq), &used);
      if (used != eq) throw std::invalid_argument(s);
      const std::string idx = s.substr(eq + 1);
      const int index = std::stoi(idx, &used);
      if (used != idx.size()) throw std::invalid_argument(s);
      schemes.emplace_back(set, index);
    } catch (const std::logic_error&) {
      error = "--scheme wants SET=IDX (two whole numbers), not \"" + s + "\"";
      return false;
    }
  }
  return true;
}

CLI::Validator NumberRange(double min, double max) {
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        const auto value = platform::ParseInvariantDouble(text);
        if (!value || !std::isfinite(*value) || *value < min || *value > max)
          return fmt::format("must be a number from {:g} to {:g}, not '{}'", min, max,
                             platform::OneLine(text));
        return "";
      },
      fmt::format("NUMBER in [{:g}, {:g}]", min, max));
}

void AddLogOptions(CLI::App& cmd, bool withFile, bool* verbose) {
  struct LogOptions {
    bool verbose = false;
    std::string file;
  };
  auto o = std::make_shared<LogOptions>();
  cmd.add_flag("--verbose", o->verbose, "Also write the diagnostic log to stderr");
  CLI::Option* logOption = nullptr;
  if (withFile) {
    std::error_code ec;
    const auto tmp = std::filesystem::temp_directory_path(ec);
    o->file = ((ec ? std::filesystem::path(".") : tmp) / "parvel.log").string();
    logOption =
        cmd.add_option("--log", o->file, "Append the diagnostic log to this file")->capture_default_str();
  }
  cmd.parse_complete_callback([o, logOption, verbose, name = cmd.get_name()] {
    auto& log = platform::Registry::Get().log();
    log.SetEcho(o->verbose);
    if (verbose) *verbose = o->verbose;
    if (!logOption) return;
    logCommand = name;
    logNamed = logOption->count() > 0;
    log.SetFile(o->file);
    // Each command's lines begin with its name in a log that several append to; a log that
    // cannot take even this line (a full disk) is known before the command's work.
    const bool echo = log.echo();
    log.SetEcho(false);
    log.Write("Command: parvel " + name);
    log.SetEcho(echo);
  });
}

int ExitCode() {
  return exitCode;
}

int FinalExitCode() {
  // A log that could not be written (a folder, a pipe, a full disk) is a failure of the command.
  const std::string& error = platform::Registry::Get().log().fileError();
  if (logCommand.empty() || error.empty()) return exitCode;
  std::cerr << "parvel " << logCommand << ": " << (logNamed ? "--log: " : "warning: no log: ") << error
            << "\n";
  return exitCode != 0 || !logNamed ? exitCode : 1;
}
void SetExitCode(int code) {
  exitCode = code;
}

}  // namespace parvel
