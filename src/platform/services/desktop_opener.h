#pragma once
// The desktop's opener ("xdg-open"), started with exactly one argument and no shell, so that
// nothing in the argument can become a command or an option.
#include <filesystem>
#include <string>

namespace platform {

// The opener found on PATH; empty when there is none.
std::filesystem::path FindDesktopOpener();
// Starts `program` with the one argument. Returns the child's process id, or -1.
int SpawnWithArgument(const std::filesystem::path& program, const std::string& argument);
// Waits for the child; true when it ended with status 0.
bool WaitForChild(int pid);
// Collects the child if it has ended, without waiting; true when it has.
bool ReapIfEnded(int pid);

}  // namespace platform
