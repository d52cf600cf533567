#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sys/Json.h"

namespace mirevo::sys {

struct Notification {
  std::string name;
  std::any object;  // the sender's payload ("work", a place model, ...)
  Json userInfo;    // null when none
};

using ObserverToken = uint64_t;

// Posts are synchronous on the poster's thread; observers run in the order
// they registered, and one registered twice is called twice.
class NotificationCenter : public std::enable_shared_from_this<NotificationCenter> {
 public:
  using Handler = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  ObserverToken addObserver(std::string name, Handler handler);
  // Removed by itself once `owner` is gone.
  ObserverToken addObserver(const std::weak_ptr<const void>& owner, std::string name,
                            Handler handler);
  void removeObserver(ObserverToken token);

  void post(const std::string& name, std::any object = {}, Json userInfo = nullptr);
  size_t observerCount(const std::string& name) const;

 private:
  struct Entry {
    ObserverToken token;
    std::string name;
    bool hasOwner;
    std::weak_ptr<const void> owner;
    std::shared_ptr<Handler> handler;
  };

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  ObserverToken nextToken_ = 1;
};

// Removes its observation when destroyed; hold one as a member. Outliving
// the centre (a test resetting the singletons) is harmless.
class ScopedObserver {
 public:
  ScopedObserver() = default;
  ScopedObserver(NotificationCenter& center, ObserverToken token)
      : center_(center.weak_from_this()), token_(token) {}
  ~ScopedObserver() { reset(); }
  ScopedObserver(ScopedObserver&& other) noexcept { *this = std::move(other); }
  ScopedObserver& operator=(ScopedObserver&& other) noexcept {
    if (this != &other) {
      reset();
      center_ = std::move(other.center_);
      token_ = other.token_;
      other.center_.reset();
    }
    return *this;
  }
  void reset() {
    if (auto center = center_.lock()) center->removeObserver(token_);
    center_.reset();
  }

 private:
  std::weak_ptr<NotificationCenter> center_;
  ObserverToken token_ = 0;
};

// Observes `name` on the default centre for as long as the returned token
// lives; the handler gets the owner while it is still there and is skipped
// once it has gone, so the observation never keeps its owner alive.
template <class Owner, class Handler>
ScopedObserver observeWhileAlive(std::weak_ptr<Owner> owner, std::string name, Handler handler) {
  auto& center = NotificationCenter::defaultCenter();
  return ScopedObserver(center, center.addObserver(std::move(name), [owner = std::move(owner), handler](
                                                                        const Notification& n) {
    if (auto alive = owner.lock()) handler(*alive, n);
  }));
}

}  // namespace mirevo::sys
