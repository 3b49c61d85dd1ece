#include "platform/runtime/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/subscriptions.h"

namespace {

// The owner of the event: the only one that may raise it.
struct Speaker {
  platform::Event<Speaker, int> said;
  void Say(int v) { said.Raise(v); }
};

// Others subscribe but cannot raise.
template <typename E>
concept RaisableByOthers = requires(E& e) {
  e.Raise(1);
};
static_assert(!RaisableByOthers<platform::Event<Speaker, int>>);
static_assert(!std::is_copy_constructible_v<platform::Connection>);

struct Listener {
  std::vector<std::string>* calls;
  std::string name;
  platform::Subscriptions subscriptions{};
  void OnValue(int v) { calls->push_back(name + std::to_string(v)); }
};

// Raised in subscription order; a connection that goes ends its subscription, and only its own.
TEST(Event, RaisesInOrderUntilTheConnectionGoes) {
  std::vector<std::string> calls;
  Speaker s;
  Listener a{&calls, "a"}, b{&calls, "b"};
  a.subscriptions += s.said.Subscribe(&a, &Listener::OnValue);
  b.subscriptions += s.said.Subscribe(&b, &Listener::OnValue);
  {
    platform::Connection c = s.said.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });
    s.Say(1);
  }
  a.subscriptions.Clear();
  s.Say(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "b2"}));
  EXPECT_EQ(s.said.Count(), 1u);
}

// While raised, a callback may drop its own or a later connection and subscribe anew: what is
// dropped is not called, what is added is called from the next raise on.
TEST(Event, CallbacksMayChangeTheSubscriptionsWhileRaised) {
  std::vector<std::string> calls;
  Speaker s;
  platform::Connection first, second, added;
  first = s.said.Subscribe([&](int v) {
    calls.push_back("first" + std::to_string(v));
    first.Disconnect();
    second = {};
    added = s.said.Subscribe([&](int w) { calls.push_back("added" + std::to_string(w)); });
  });
  second = s.said.Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
  s.Say(1);
  s.Say(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1", "added2"}));
  EXPECT_FALSE(first.connected());
  EXPECT_TRUE(added.connected());
}

// A subscriber destroyed by an earlier callback of the same raise is not called; nor is one
// destroyed by its own callback touched afterwards.
TEST(Event, ASubscriberDestroyedWhileRaisedIsNotCalled) {
  std::vector<std::string> calls;
  Speaker s;
  auto a = std::make_unique<Listener>(Listener{&calls, "a"});
  auto b = std::make_unique<Listener>(Listener{&calls, "b"});
  platform::Connection killer = s.said.Subscribe([&](int) { b.reset(); });
  a->subscriptions += s.said.Subscribe([&](int v) {
    calls.push_back("a" + std::to_string(v));
    a.reset();  // its connection goes with it, mid-call
  });
  b->subscriptions += s.said.Subscribe(b.get(), &Listener::OnValue);
  s.Say(1);
  s.Say(2);
  EXPECT_EQ(calls, std::vector<std::string>{"a1"});
  EXPECT_EQ(s.said.Count(), 1u);
}

// The event may go first: its connections then hold nothing, and one may even go during the
// raise that destroys the owner.
TEST(Event, AnEventGoneBeforeItsConnectionsLeavesThemHarmless) {
  platform::Connection kept;
  {
    Speaker s;
    kept = s.said.Subscribe([](int) {});
    EXPECT_TRUE(kept.connected());
  }
  EXPECT_FALSE(kept.connected());
  kept.Disconnect();

  auto owner = std::make_unique<Speaker>();
  int after = 0;
  platform::Connection ends = owner->said.Subscribe([&](int) { owner.reset(); });
  platform::Connection next = owner->said.Subscribe([&](int) { ++after; });
  owner->Say(1);
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(after, 1) << "the raise goes on to the end of its list";
  EXPECT_FALSE(ends.connected());
}

// A copied event (as in a copied component) does not call the original's subscribers; a moved
// one keeps them.
TEST(Event, ACopyStartsWithoutSubscribersAndAMoveKeepsThem) {
  std::vector<std::string> calls;
  Listener a{&calls, "a"};
  Speaker s;
  a.subscriptions += s.said.Subscribe(&a, &Listener::OnValue);
  Speaker copy(s);
  copy.Say(1);
  EXPECT_TRUE(calls.empty());
  Speaker moved(std::move(s));
  moved.Say(2);
  EXPECT_EQ(calls, std::vector<std::string>{"a2"});
  platform::Subscriptions copied(a.subscriptions);
  EXPECT_TRUE(copied.empty());
}

}  // namespace
