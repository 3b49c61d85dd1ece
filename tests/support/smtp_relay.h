#pragma once
// Debian's aiosmtpd as a real relay on a free loopback port, for one test. It is started with
// Debian's interpreter by its full path: another python3 first on PATH may not have the module.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace testing_support {

// A port nobody listens on at the moment of the call.
inline int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    throw std::runtime_error("no free loopback port");
  }
  close(fd);
  return ntohs(addr.sin_port);
}

struct SmtpRelayOptions {
  std::filesystem::path certificate;  // empty: no STARTTLS and no AUTH
  std::filesystem::path key;
  std::string user;
  std::string password;
  std::string rejectRecipient;
  bool hangAfterData = false;  // takes the message and never answers
};

class SmtpRelay {
 public:
  SmtpRelay(const SmtpRelayOptions& options, const std::filesystem::path& folder)
      : port_(FreeLoopbackPort()), out_(folder / ("received-" + std::to_string(port_) + ".jsonl")) {
    std::vector<std::string> argv{
        "/usr/bin/python3",    "-W",    "ignore",     PARVEL_TEST_FIXTURES "/smtp_relay.py", "--port",
        std::to_string(port_), "--out", out_.string()};
    if (!options.certificate.empty()) {
      argv.insert(argv.end(), {"--cert", options.certificate.string(), "--key", options.key.string(),
                               "--user", options.user, "--password", options.password});
    }
    if (!options.rejectRecipient.empty()) argv.insert(argv.end(), {"--reject", options.rejectRecipient});
    if (options.hangAfterData) argv.push_back("--hang-after-data");
    process_ = std::make_unique<ChildProcess>(argv);
    if (process_->WaitForLine("READY").empty()) throw std::runtime_error("the SMTP relay did not start");
  }
  int port() const { return port_; }
  // Every message the relay accepted, as the relay decoded it.
  std::vector<nlohmann::json> Received() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(out_);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

 private:
  int port_;
  std::filesystem::path out_;
  std::unique_ptr<ChildProcess> process_;
};

// Accepts connections into its backlog and never says a word.
class SilentPeer {
 public:
  SilentPeer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 4) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      throw std::runtime_error("cannot listen on loopback");
    port_ = ntohs(addr.sin_port);
  }
  ~SilentPeer() { close(fd_); }
  SilentPeer(const SilentPeer&) = delete;
  SilentPeer& operator=(const SilentPeer&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace testing_support
