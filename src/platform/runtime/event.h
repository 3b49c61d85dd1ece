#pragma once
// Multicast callback raised only by its owner. Subscribing hands out a Connection that
// unsubscribes when it goes, so a subscriber holds its connections as members and never pairs a
// removal by hand. Raised synchronously in subscription order; a callback may drop its own or
// others' connections, subscribe, or destroy the event's owner while raised.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/runtime/connection.h"

namespace platform {

template <typename Owner, typename... Args>
class Event {
 public:
  Event() = default;
  // A copy (a component copied from a template or a live node) starts without subscribers: the
  // subscribers listen to the original, not to the copy.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;
  ~Event() = default;

  [[nodiscard]] Connection Subscribe(std::function<void(Args...)> fn) {
    if (!state_) state_ = std::make_shared<State>();
    const uint64_t id = ++state_->lastId;
    state_->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(fn), true}));
    return Connection(state_, id);
  }
  // Member function of an object the connection's holder keeps alive.
  template <typename T>
  [[nodiscard]] Connection Subscribe(T* object, void (T::*method)(Args...)) {
    return Subscribe([object, method](Args... a) { (object->*method)(a...); });
  }

  size_t Count() const {
    size_t c = 0;
    if (state_)
      for (const auto& e : state_->entries) c += e->alive ? 1 : 0;
    return c;
  }
  bool Empty() const { return Count() == 0; }

 private:
  friend Owner;

  struct Entry {
    uint64_t id;
    std::function<void(Args...)> fn;
    bool alive;
  };
  struct State final : detail::EventCore {
    // Entries keep their address while raised: a callback that subscribes grows the list, and
    // the one running must not move.
    std::vector<std::unique_ptr<Entry>> entries;
    uint64_t lastId = 0;
    int depth = 0;
    void Drop(uint64_t id) override {
      for (auto& e : entries)
        if (e->id == id) e->alive = false;
      Sweep();
    }
    void Sweep() {
      if (depth == 0) std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
    }
  };

  void Raise(Args... args) {
    if (!state_) return;
    // Held for the raise: a callback may destroy the owner and with it this event.
    const std::shared_ptr<State> state = state_;
    ++state->depth;
    // Entries added while raising are not called this time.
    const size_t n = state->entries.size();
    for (size_t i = 0; i < n && i < state->entries.size(); ++i) {
      Entry& e = *state->entries[i];
      if (e.alive) e.fn(args...);
    }
    --state->depth;
    state->Sweep();
  }

  std::shared_ptr<State> state_;
};

}  // namespace platform
