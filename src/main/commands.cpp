#include "main/commands.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/text/numbers.h"

#include "main/catalogue_command.h"
#include "main/model_command.h"
#include "main/render_command.h"
#include "main/resellers_command.h"
#include "main/run_command.h"
#include "main/sun_command.h"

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

int ExitCode() {
  return exitCode;
}
void SetExitCode(int code) {
  exitCode = code;
}

}  // namespace parvel
