#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mirevo::ui {

// Identifies a target-action pair so that registering it twice counts once.
struct ActionKey {
  virtual ~ActionKey() = default;
  virtual bool equals(const ActionKey& other) const = 0;
  virtual const void* target() const = 0;
};

template <class T, class M>
struct MemberActionKey : ActionKey {
  MemberActionKey(const void* t, M m) : target_(t), method_(m) {}
  bool equals(const ActionKey& other) const override {
    const auto* o = dynamic_cast<const MemberActionKey*>(&other);
    return o && o->target_ == target_ && o->method_ == method_;
  }
  const void* target() const override { return target_; }
  const void* target_;
  M method_;
};

// The actions of a sender (a control, a bar item, a gesture recogniser):
// target-action pairs (the target held weakly, as the platform does not
// retain targets) and plain callables, each for a set of event bits.
template <class Sender>
class ActionList {
 public:
  using Handler = std::function<void(Sender&)>;
  using Id = uint64_t;

  // A member function of a target, called with no argument or with the
  // sender (of the type the method takes). A pair already registered only
  // gains the new event bits.
  template <class P, class T>
  void add(const std::shared_ptr<P>& target, void (T::*method)(), unsigned events) {
    std::shared_ptr<T> asT = target;
    std::weak_ptr<T> weak = asT;
    addKeyed(std::make_shared<MemberActionKey<T, void (T::*)()>>(asT.get(), method), events,
             [weak, method](Sender&) {
               if (auto t = weak.lock()) ((*t).*method)();
             });
  }
  template <class P, class T, class S>
  void add(const std::shared_ptr<P>& target, void (T::*method)(S&), unsigned events) {
    std::shared_ptr<T> asT = target;
    std::weak_ptr<T> weak = asT;
    addKeyed(std::make_shared<MemberActionKey<T, void (T::*)(S&)>>(asT.get(), method), events,
             [weak, method](Sender& sender) {
               auto t = weak.lock();
               auto* s = dynamic_cast<S*>(&sender);
               if (t && s) ((*t).*method)(*s);
             });
  }
  template <class T>
  void remove(const T* target, void (T::*method)(), unsigned events) {
    removeKeyed(MemberActionKey<T, void (T::*)()>(target, method), events);
  }
  template <class T, class S>
  void remove(const T* target, void (T::*method)(S&), unsigned events) {
    removeKeyed(MemberActionKey<T, void (T::*)(S&)>(target, method), events);
  }
  // Removes every pair of `target` (all of them when null) for `events`.
  void removeTarget(const void* target, unsigned events) {
    for (auto& e : entries_) {
      if (e.key && (!target || e.key->target() == target)) e.events &= ~events;
    }
    prune();
  }

  // A callable; each call adds one more action. Returns an id to remove it.
  Id add(Handler handler, unsigned events) {
    entries_.push_back({events, nullptr, std::move(handler), ++nextId_});
    return nextId_;
  }
  void remove(Id id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }

  // Calls every action registered for any bit of `events`, in order.
  void send(unsigned events, Sender& sender) const {
    const auto copy = entries_;
    for (const auto& e : copy) {
      if (e.events & events) e.handler(sender);
    }
  }
  size_t count(unsigned events) const {
    size_t n = 0;
    for (const auto& e : entries_) {
      if (e.events & events) ++n;
    }
    return n;
  }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    unsigned events;
    std::shared_ptr<const ActionKey> key;
    Handler handler;
    Id id;
  };

  void addKeyed(std::shared_ptr<const ActionKey> key, unsigned events, Handler handler) {
    for (auto& e : entries_) {
      if (e.key && e.key->equals(*key)) {
        e.events |= events;
        return;
      }
    }
    entries_.push_back({events, std::move(key), std::move(handler), ++nextId_});
  }
  void removeKeyed(const ActionKey& key, unsigned events) {
    for (auto& e : entries_) {
      if (e.key && e.key->equals(key)) e.events &= ~events;
    }
    prune();
  }
  void prune() {
    std::erase_if(entries_, [](const Entry& e) { return e.events == 0; });
  }

  std::vector<Entry> entries_;
  Id nextId_ = 0;
};

}  // namespace mirevo::ui
