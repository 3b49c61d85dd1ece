#pragma once
// A cpp-httplib server on 127.0.0.1 and a free port, run on its own thread for one test.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace testing_support {

template <typename ServerType>
class BasicLoopbackServer {
 public:
  template <typename... Args>
  explicit BasicLoopbackServer(Args&&... args) : server_(std::forward<Args>(args)...) {}
  ~BasicLoopbackServer() { Stop(); }
  BasicLoopbackServer(const BasicLoopbackServer&) = delete;
  BasicLoopbackServer& operator=(const BasicLoopbackServer&) = delete;

  ServerType& server() { return server_; }

  // Start again after Stop binds a new port.
  void Start() {
    stopping_ = false;
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("no free loopback port");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    stopping_ = true;
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }
  // Handlers that stall wait on this so that Stop ends them.
  bool stopping() const { return stopping_; }
  void SleepUnlessStopping(std::chrono::milliseconds total) const {
    auto end = std::chrono::steady_clock::now() + total;
    while (!stopping_ && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  std::string Url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }

 private:
  ServerType server_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
  std::string scheme_ = std::is_same_v<ServerType, httplib::SSLServer> ? "https" : "http";
};

using LoopbackHttpServer = BasicLoopbackServer<httplib::Server>;
using LoopbackHttpsServer = BasicLoopbackServer<httplib::SSLServer>;

}  // namespace testing_support
