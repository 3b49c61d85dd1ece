#include "main/commands.h"

#include <filesystem>
#include <memory>
#include <string>

#include "main/catalogue_command.h"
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
