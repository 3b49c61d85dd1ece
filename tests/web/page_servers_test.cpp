// The servers of the page (scripts/serve_page.py for `web.sh serve`, and the checks' own in
// web/checks/browser.js) give out the page's files and nothing else: no folder listing, no hidden
// file, nothing through a link or "..", and a malformed request is refused without stopping them.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/child_process.h"
#include "support/smtp_relay.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The status code of one raw request line sent as it stands (no escaping on the way), or 0.
int Status(int port, const std::string& target) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return 0;
  }
  const std::string request = "GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
  if (write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
    close(fd);
    return 0;
  }
  std::string answer;
  char buffer[512];
  ssize_t n;
  while (answer.find("\r\n") == std::string::npos && (n = read(fd, buffer, sizeof buffer)) > 0)
    answer.append(buffer, static_cast<size_t>(n));
  close(fd);
  const size_t space = answer.find(' ');
  return space == std::string::npos ? 0 : std::atoi(answer.c_str() + space + 1);
}

struct Site {
  parvel::testing::TempFolder dir;
  fs::path folder = dir.path() / "build" / "site";
  Site() {
    fs::create_directories(folder / "assets");
    std::ofstream(folder / "index.html") << "<html></html>";
    std::ofstream(folder / "parvel.js") << "// app";
    std::ofstream(folder / "assets" / "logo.png") << "png";
    std::ofstream(folder / ".hidden") << "secret";
    std::ofstream(dir.path() / "build" / "CMakeCache.txt") << "CMAKE_CXX_COMPILER:FILEPATH=/usr/bin/c++";
    fs::create_symlink(dir.path() / "build" / "CMakeCache.txt", folder / "cache.txt");
  }
};

// Every server keeps answering after each of these.
void ExpectThePageOnly(int port) {
  const std::pair<const char*, int> requests[] = {
      {"/", 200},        {"/parvel.js", 200}, {"/assets/logo.png", 200},   {"/assets/", 404},
      {"/.hidden", 404}, {"/cache.txt", 404}, {"/../CMakeCache.txt", 404}, {"/%2e%2e/CMakeCache.txt", 404},
  };
  for (const auto& [target, status] : requests) EXPECT_EQ(Status(port, target), status) << target;
  for (const char* bad : {"/%00", "/index.html%00.js", "/%zz", "/%E0%A4%A", "/%"}) {
    const int status = Status(port, bad);
    EXPECT_TRUE(status == 400 || status == 404) << bad << ": " << status;
    EXPECT_EQ(Status(port, "/"), 200) << "after " << bad;
  }
}

TEST(PageServers, ServePageGivesOutThePageOnly) {
  Site site;
  const int port = testing_support::FreeLoopbackPort();
  testing_support::ChildProcess server({"/usr/bin/python3", PARVEL_SOURCE_DIR "/scripts/serve_page.py",
                                        site.folder.string(), "127.0.0.1", std::to_string(port)});
  ASSERT_FALSE(server.WaitForLine("serving").empty());
  ExpectThePageOnly(port);
}

TEST(PageServers, TheChecksServerGivesOutThePageOnly) {
  if (!fs::exists("/usr/bin/node")) GTEST_SKIP() << "no Node.js";
  Site site;
  // The browser driver is not needed to serve: a stand-in keeps the check's packages out of it.
  const fs::path modules = site.dir.path() / "node_modules" / "puppeteer-core";
  fs::create_directories(modules);
  std::ofstream(modules / "index.js") << "module.exports = {};";
  const std::string script = "require('" PARVEL_SOURCE_DIR "/web/checks/browser.js').serve('" +
                             site.folder.string() +
                             "').then((s) => console.log('serving ' + new URL(s.url).port));";
  testing_support::ChildProcess server({"/usr/bin/env",
                                        "NODE_PATH=" + (site.dir.path() / "node_modules").string(),
                                        "/usr/bin/node", "-e", script});
  const std::string line = server.WaitForLine("serving");
  ASSERT_FALSE(line.empty());
  ExpectThePageOnly(std::stoi(line.substr(8)));
}

}  // namespace
