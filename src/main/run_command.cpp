#include "main/run_command.h"

#include <iostream>
#include <memory>
#include <string>

#include "main/commands.h"

namespace parvel {

void AddRunCommand(CLI::App& cli) {
  auto* run = cli.add_subcommand("run", "Play the headless session in the simulated yard");
  auto out = std::make_shared<std::string>("out/session");
  auto frames = std::make_shared<int>(600);
  run->add_option("--out", *out, "Output folder (log, pictures, data)");
  run->add_option("--frames", *frames, "Frames to run");
  run->callback([out, frames] {
    std::cerr << "parvel run: not wired yet\n";
    SetExitCode(0);
  });
}

}  // namespace parvel
