#pragma once
// A subscription to an Event, held by the subscriber: it unsubscribes when it goes (or on
// Disconnect). It outlives its event safely; then it holds nothing.
#include <cstdint>
#include <memory>
#include <utility>

namespace platform {

namespace detail {
// The part of an event a connection reaches back to.
struct EventCore {
  virtual ~EventCore() = default;
  virtual void Drop(uint64_t id) = 0;
};
}  // namespace detail

class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::EventCore> event, uint64_t id) : event_(std::move(event)), id_(id) {}
  ~Connection() { Disconnect(); }
  Connection(Connection&& o) noexcept : event_(std::move(o.event_)), id_(std::exchange(o.id_, 0)) {}
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      event_ = std::move(o.event_);
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Disconnect() {
    if (const auto event = event_.lock()) event->Drop(id_);
    event_.reset();
    id_ = 0;
  }
  bool connected() const { return id_ != 0 && !event_.expired(); }

 private:
  std::weak_ptr<detail::EventCore> event_;
  uint64_t id_ = 0;
};

}  // namespace platform
