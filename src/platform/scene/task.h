#pragma once
// Step-wise tasks: C++20 coroutines owned by a component. A task runs at once up to its first
// co_await and is then resumed by the frame loop: after Update for the next frame, seconds or a
// condition, at the end of the frame for EndOfFrame. Disabling the owner stops its tasks.
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include "platform/scene/coroutine.h"

namespace platform {

class Component;

enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Until };

class Task {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;          // simulated seconds, for Seconds
    long long suspendedFrame = -1;  // frame of suspension, for NextFrame
    std::function<bool()> until;
    std::exception_ptr error;
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    Component* owner = nullptr;
    // The task awaiting this one; resumed as soon as this one ends.
    std::coroutine_handle<promise_type> waiter;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      *done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a task runs it under the same owner and waits until it has finished.
  struct Awaiter;
  Awaiter operator co_await() &&;

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct Task::Awaiter {
  Task child;
  std::shared_ptr<bool> done;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}
};
inline Task::Awaiter Task::operator co_await() && {
  return Awaiter{std::move(*this), nullptr};
}

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0.0;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

// co_await NextFrame();  co_await WaitSeconds(0.5f);  co_await EndOfFrame();
inline detail::WaitAwaiter NextFrame() {
  return {WaitKind::NextFrame, 0.0, {}};
}
inline detail::WaitAwaiter WaitSeconds(double s) {
  return {WaitKind::Seconds, s, {}};
}
inline detail::WaitAwaiter EndOfFrame() {
  return {WaitKind::EndOfFrame, 0.0, {}};
}
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {WaitKind::Until, 0.0, std::move(condition)};
}
// Waits for anything with IsDone(), such as a web request.
template <typename Request>
detail::WaitAwaiter WaitFor(const Request& request) {
  return WaitUntil([&request] { return request.IsDone(); });
}

}  // namespace platform
