#pragma once
// The connections a subscriber holds, dropped together when it goes or on Clear. A copy (a
// component copied from a template) starts empty: the original's subscriptions stay its own.
#include <vector>

#include "platform/runtime/connection.h"

namespace platform {

class Subscriptions {
 public:
  Subscriptions() = default;
  Subscriptions(const Subscriptions&) {}
  Subscriptions& operator=(const Subscriptions&) { return *this; }
  Subscriptions(Subscriptions&&) noexcept = default;
  Subscriptions& operator=(Subscriptions&&) noexcept = default;
  ~Subscriptions() { Clear(); }

  // Connections whose event has gone are let go on the way.
  Subscriptions& operator+=(Connection c) {
    std::erase_if(list_, [](const Connection& held) { return !held.connected(); });
    list_.push_back(std::move(c));
    return *this;
  }
  // In reverse order of subscription, as members go.
  void Clear() {
    while (!list_.empty()) list_.pop_back();
  }
  bool empty() const { return list_.empty(); }

 private:
  std::vector<Connection> list_;
};

}  // namespace platform
