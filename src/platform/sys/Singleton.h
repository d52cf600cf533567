#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace mirevo::sys {

// Registers an action that forgets one singleton, so tests can start clean.
void registerSingletonReset(std::function<void()> reset);

// Forgets every singleton created so far; the next use creates it anew.
void resetSingletonsForTesting();

// Holds the one instance of T, created on first use; thread-safe.
template <class T>
class Singleton {
 public:
  static std::shared_ptr<T> pointer() {
    std::lock_guard lock(mutex());
    auto& slot = instance();
    if (!slot) {
      slot = makeInstance();
      registerSingletonReset([] {
        std::shared_ptr<T> dropped;
        {
          std::lock_guard inner(mutex());
          dropped.swap(instance());
        }
      });
    }
    return slot;
  }
  static T& get() { return *pointer(); }
  // The instance if one was made, without making one.
  static std::shared_ptr<T> existing() {
    std::lock_guard lock(mutex());
    return instance();
  }

 private:
  static std::shared_ptr<T> makeInstance() {
    if constexpr (std::is_constructible_v<T>) {
      return std::make_shared<T>();
    } else {
      return T::makeSharedInstance();
    }
  }
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::shared_ptr<T>& instance() {
    static std::shared_ptr<T> slot;
    return slot;
  }
};

}  // namespace mirevo::sys
