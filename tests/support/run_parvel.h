#pragma once
// Runs the parvel command with the given arguments and returns what it printed (stdout and stderr
// together); `status` gets the wait status.
#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace parvel::testing {

inline std::string RunParvel(const std::string& args, int& status) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(
      popen((std::string(PARVEL_BINARY) + " " + args + " 2>&1").c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  status = pclose(pipe.release());
  return out;
}

}  // namespace parvel::testing
