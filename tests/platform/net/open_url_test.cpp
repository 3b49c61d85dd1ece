/*
 * Checks how a URL is handed to the desktop's opener program, and what happens when there is none.
 * The fixture narrows PATH to an empty temporary folder, so an opener is found only if a test puts
 * one there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/storage/data_folder.h"

namespace {

// Runs a test with PATH pointing at one folder only, restored afterwards.
class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = platform::DataFolder::MakeTemporary("openurl");
    const char* path = std::getenv("PATH");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    oldPath_ = path ? path : "";
    setenv("PATH", folder_.c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
  std::string oldPath_;
};

TEST_F(OpenUrlTest, WithoutOpenerTheUrlIsLogged) {
  platform::LogCapture log;
  EXPECT_FALSE(platform::OpenUrl("mailto:a@example.org?subject=Hi"));
  EXPECT_TRUE(log.Contains("mailto:a@example.org?subject=Hi"));
}

// The URL reaches the opener as one argument, untouched by any shell.
TEST_F(OpenUrlTest, OpenerGetsTheUrlAsOneArgument) {
  auto record = folder_ / "args.txt";
  auto opener = folder_ / "xdg-open";
  // The script records its argument count and first argument as "count|argument". The temporary
  // stream closes at the end of this statement, so the script is complete before it runs.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string() << "'\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  const std::string url = "mailto:a@example.org?body=x;$(touch pwned)'\"";
  platform::LogCapture log;
  EXPECT_TRUE(platform::OpenUrl(url));
  std::ifstream in(record);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "1|" + url);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "pwned"));
  // The opener is still in place here, so the refusal is due to the text, which a program would
  // read as an option.
  EXPECT_FALSE(platform::OpenUrl("--help"));
}

}  // namespace
