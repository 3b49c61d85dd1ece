/*
 * Builds the command line, lets the chosen subcommand run during parsing, then returns the status
 * it left behind.
 */
#include <CLI/CLI.hpp>

#include "main/commands.h"

int main(int argc, char** argv) {
  CLI::App cli{"parvel: try exterior sun protection on your own house in augmented reality"};
  cli.require_subcommand(1);
  parvel::AddCommands(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  return parvel::FinalExitCode();
}
