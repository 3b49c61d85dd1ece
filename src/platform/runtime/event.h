#pragma once
// Multicast callback with identity: a subscriber removes exactly what it added. Raised
// synchronously in subscription order; a callback may remove itself (or others) while raised.
#include <array>
#include <cstring>
#include <functional>
#include <typeindex>
#include <vector>

namespace platform {

template <typename... Args>
class Event {
 public:
  Event() = default;
  // A copy (a component copied from a template or a live node) starts without subscribers: the
  // subscribers listen to the original, not to the copy.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  // Member function of an object: identity is (object, function).
  template <typename T>
  void Add(T* object, void (T::*method)(Args...)) {
    Insert(MakeKey(object, method), [object, method](Args... a) { (object->*method)(a...); });
  }
  template <typename T>
  void Remove(T* object, void (T::*method)(Args...)) {
    Erase(MakeKey(object, method));
  }
  // Any callable under an explicit token (for example the subscriber's address).
  void Add(const void* token, std::function<void(Args...)> fn) { Insert(TokenKey(token), std::move(fn)); }
  void Remove(const void* token) { Erase(TokenKey(token)); }

  void Raise(Args... args) {
    ++depth_;
    // Entries added while raising are not called this time.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
      if (entries_[i].alive) entries_[i].fn(args...);
    }
    if (--depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
  }
  size_t Count() const {
    size_t c = 0;
    for (const auto& e : entries_) c += e.alive ? 1 : 0;
    return c;
  }
  bool Empty() const { return Count() == 0; }
  void Clear() {
    for (auto& e : entries_) e.alive = false;
    if (depth_ == 0) entries_.clear();
  }

 private:
  struct Key {
    const void* object = nullptr;
    std::type_index type = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    bool operator==(const Key& o) const { return object == o.object && type == o.type && method == o.method; }
  };
  struct Entry {
    Key key;
    std::function<void(Args...)> fn;
    bool alive = true;
  };

  template <typename T, typename M>
  static Key MakeKey(T* object, M method) {
    static_assert(sizeof(M) <= 2 * sizeof(void*));
    Key k{object, typeid(M), {}};
    std::memcpy(k.method.data(), &method, sizeof(M));
    return k;
  }
  static Key TokenKey(const void* token) { return Key{token, typeid(void), {}}; }

  void Insert(Key key, std::function<void(Args...)> fn) { entries_.push_back({key, std::move(fn), true}); }
  void Erase(const Key& key) {
    // Removes the most recent matching subscription only, like a delegate's -=.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (it->alive && it->key == key) {
        it->alive = false;
        break;
      }
    }
    if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
  }

  std::vector<Entry> entries_;
  int depth_ = 0;
};

}  // namespace platform
