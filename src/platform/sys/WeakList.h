#pragma once

#include <memory>
#include <vector>

namespace mirevo::sys {

// Weak references to the objects a service reports to, in the order they
// registered; an object that is gone simply drops out. Not locked: its owner
// guards it.
template <class T>
class WeakList {
 public:
  void add(std::weak_ptr<T> item) { items_.push_back(std::move(item)); }

  void remove(const T* item) {
    std::erase_if(items_, [item](const std::weak_ptr<T>& w) {
      auto strong = w.lock();
      return !strong || strong.get() == item;
    });
  }

  // The entries still alive.
  std::vector<std::weak_ptr<T>> live() {
    std::erase_if(items_, [](const std::weak_ptr<T>& w) { return w.expired(); });
    return items_;
  }

 private:
  std::vector<std::weak_ptr<T>> items_;
};

}  // namespace mirevo::sys
