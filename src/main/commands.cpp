#include "main/commands.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "platform/text/numbers.h"

#include "main/catalogue_command.h"
#include "main/designs_command.h"
#include "main/model_command.h"
#include "main/render_command.h"
#include "main/resellers_command.h"
#include "main/run_command.h"
#include "main/sun_command.h"
#include "platform/di/registry.h"
#include "platform/log/log.h"

namespace parvel {

namespace {
int exitCode = 0;
}

void AddCommands(CLI::App& cli) {
  AddRunCommand(cli);
  AddCatalogueCommand(cli);
  AddResellersCommand(cli);
  AddSunCommand(cli);
  AddRenderCommand(cli);
  AddModelCommand(cli);
  AddDesignsCommand(cli);
}

CLI::Validator NumberRange(double min, double max) {
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        const auto value = platform::ParseInvariantDouble(text);
        if (!value || !std::isfinite(*value) || *value < min || *value > max)
          return fmt::format("must be a number from {:g} to {:g}, not '{}'", min, max, text);
        return "";
      },
      fmt::format("NUMBER in [{:g}, {:g}]", min, max));
}

void AddLogOptions(CLI::App& cmd, bool withFile) {
  struct LogOptions {
    bool verbose = false;
    std::string file;
  };
  auto o = std::make_shared<LogOptions>();
  cmd.add_flag("--verbose", o->verbose, "Also write the diagnostic log to stderr");
  if (withFile) {
    std::error_code ec;
    const auto tmp = std::filesystem::temp_directory_path(ec);
    o->file = ((ec ? std::filesystem::path(".") : tmp) / "parvel.log").string();
    cmd.add_option("--log", o->file, "Append the diagnostic log to this file")->capture_default_str();
  }
  cmd.parse_complete_callback([o, withFile] {
    auto& log = platform::Registry::Get().log();
    log.SetEcho(o->verbose);
    if (withFile) log.SetFile(o->file);
  });
}

int ExitCode() {
  return exitCode;
}
void SetExitCode(int code) {
  exitCode = code;
}

}  // namespace parvel
