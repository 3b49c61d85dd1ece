#include "platform/runtime/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Listener {
  std::vector<std::string>* calls;
  std::string name;
  platform::Event<int>* event = nullptr;
  void OnValue(int v) { calls->push_back(name + std::to_string(v)); }
  void OnValueOnce(int v) {
    calls->push_back(name + "once" + std::to_string(v));
    event->Remove(this, &Listener::OnValueOnce);
  }
};

// Raised in subscription order; removal is by identity of object and method.
TEST(Event, RaisesInOrderAndRemovesByIdentity) {
  std::vector<std::string> calls;
  platform::Event<int> ev;
  Listener a{&calls, "a"}, b{&calls, "b"};
  ev.Add(&a, &Listener::OnValue);
  ev.Add(&b, &Listener::OnValue);
  ev.Raise(1);
  ev.Remove(&a, &Listener::OnValue);
  ev.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(Event, CallbackMayRemoveItselfWhileRaised) {
  std::vector<std::string> calls;
  platform::Event<int> ev;
  Listener a{&calls, "a", &ev}, b{&calls, "b"};
  ev.Add(&a, &Listener::OnValueOnce);
  ev.Add(&b, &Listener::OnValue);
  ev.Raise(1);
  ev.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"aonce1", "b1", "b2"}));
  EXPECT_EQ(ev.Count(), 1u);
}

TEST(Event, RaiseWithoutSubscribersAndRemoveOfUnknownAreHarmless) {
  platform::Event<int> ev;
  std::vector<std::string> calls;
  Listener a{&calls, "a"};
  ev.Remove(&a, &Listener::OnValue);
  ev.Raise(3);
  EXPECT_TRUE(calls.empty());
}

// A copied event (as in a copied component) does not call the original's subscribers.
TEST(Event, ACopyStartsWithoutSubscribers) {
  std::vector<std::string> calls;
  platform::Event<int> ev;
  Listener a{&calls, "a"};
  ev.Add(&a, &Listener::OnValue);
  platform::Event<int> copy(ev);
  copy.Raise(1);
  EXPECT_TRUE(calls.empty());
  ev.Raise(2);
  EXPECT_EQ(calls, std::vector<std::string>{"a2"});
}

}  // namespace
