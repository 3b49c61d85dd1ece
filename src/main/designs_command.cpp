#include "main/designs_command.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "designs/design_store.h"
#include "main/commands.h"

namespace parvel {

namespace {

struct DesignsOptions {
  std::string data;
  std::string show;
};

std::string SizeText(const Design& d) {
  std::string text;
  for (int axis = 0; axis < 3; ++axis) {
    const long long cm = std::llround(d.size[axis] * 100.f);
    if (cm <= 0) continue;
    if (!text.empty()) text += "x";
    text += std::to_string(cm);
    if (d.sizeTyped[axis]) text += "(typed)";
  }
  return text;
}

int Run(const DesignsOptions& o) {
  if (!std::filesystem::is_directory(o.data)) {
    std::cerr << "parvel designs: " << o.data << " is no folder\n";
    return 2;
  }
  const DesignStore store(o.data);
  if (!o.show.empty()) {
    const Design d = store.Load(o.show);
    std::cout << WriteDesignJson(d);
    return 0;
  }
  for (const DesignStore::Entry& e : store.List()) {
    if (!e.error.empty()) {
      std::cout << e.id << " | unreadable: " << e.error << "\n";
      continue;
    }
    const Design& d = e.design;
    std::string colors;
    for (const DesignColor& c : d.colors) colors += (colors.empty() ? "" : ", ") + c.scheme;
    std::cout << fmt::format("{} | {} | {} | {} cm | {} | {} | {}\n", e.id, d.made, d.model, SizeText(d),
                             colors, d.isPhotoDesign() ? "photo" : "AR", d.name);
  }
  return 0;
}

}  // namespace

void AddDesignsCommand(CLI::App& cli) {
  auto* cmd = cli.add_subcommand("designs", "List the designs kept in a data folder");
  AddLogOptions(*cmd);
  auto o = std::make_shared<DesignsOptions>();
  cmd->add_option("--data", o->data, "The app's data folder (DIR/data of a run)")->required();
  cmd->add_option("--show", o->show, "Print the design ID");
  cmd->callback([o] {
    try {
      SetExitCode(Run(*o));
    } catch (const std::exception& e) {
      std::cerr << "parvel designs: " << e.what() << "\n";
      SetExitCode(1);
    }
  });
}

}  // namespace parvel
