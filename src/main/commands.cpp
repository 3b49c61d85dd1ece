#include "main/commands.h"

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

int ExitCode() {
  return exitCode;
}
void SetExitCode(int code) {
  exitCode = code;
}

}  // namespace parvel
