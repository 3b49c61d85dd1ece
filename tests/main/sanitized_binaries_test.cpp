// Every sanitized executable carries the leak checker's options itself: started without any
// sanitizer options in its environment (by hand, say), it runs with them, and a leak is still
// found and reported.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

#ifdef PARVEL_LEAK_PROBE
struct Outcome {
  int exitCode = -1;
  std::string output;
};

// Runs `env -u ASAN_OPTIONS -u LSAN_OPTIONS ENV BINARY ARGS` (fixed test strings only).
Outcome RunBare(const std::string& env, const std::string& binary, const std::string& args = "") {
  const std::string command =
      "env -u ASAN_OPTIONS -u LSAN_OPTIONS " + env + " '" + binary + "' " + args + " 2>&1";
  Outcome r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}
#endif

TEST(SanitizedBinaries, CarryTheLeakCheckerOptionsAndStillReportALeak) {
#ifndef PARVEL_LEAK_PROBE
  GTEST_SKIP() << "not a sanitized build";
#else
  for (const std::string binary : {PARVEL_BINARY, PARVEL_LEAK_PROBE}) {
    SCOPED_TRACE(binary);
    // The runtime lists its flags with the values in force.
    const Outcome flags = RunBare("ASAN_OPTIONS=help=1", binary, "--help");
    EXPECT_NE(flags.output.find("Intercept __tls_get_addr. (Current Value: false)"), std::string::npos)
        << flags.output.substr(0, 2000);
  }
  const Outcome r = RunBare("", PARVEL_LEAK_PROBE);
  EXPECT_NE(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("LeakSanitizer: detected memory leaks"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("64 byte(s) leaked in 1 allocation(s)"), std::string::npos) << r.output;
#endif
}

}  // namespace
