/*
 * Keeps a mutex-guarded list of named observer entries and calls the matching handlers
 * synchronously when a name is posted. Each entry gets a fresh token from a counter, and entries
 * tied to an owner are swept once that owner has expired. A post first copies the matching tokens
 * and handlers under the lock, then calls each handler with the lock released. A handler may
 * therefore add, remove or post without deadlocking, and registration is checked again before
 * every call.
 */
#include "platform/sys/NotificationCenter.h"

#include <algorithm>

#include "platform/sys/Singleton.h"

namespace mirevo::sys {

NotificationCenter& NotificationCenter::defaultCenter() { return Singleton<NotificationCenter>::get(); }

ObserverToken NotificationCenter::addObserver(std::string name, Handler handler) {
  std::lock_guard lock(mutex_);
  // Tokens start at 1 and only grow, so removing token 0, the token of an empty ScopedObserver,
  // matches nothing.
  const ObserverToken token = nextToken_++;
  // The handler is held by a shared pointer so a post in progress can still call it after its
  // entry has been erased.
  entries_.push_back({token, std::move(name), false, {}, std::make_shared<Handler>(std::move(handler))});
  return token;
}

ObserverToken NotificationCenter::addObserver(const std::weak_ptr<const void>& owner,
                                              std::string name, Handler handler) {
  std::lock_guard lock(mutex_);
  const ObserverToken token = nextToken_++;
  entries_.push_back({token, std::move(name), true, owner, std::make_shared<Handler>(std::move(handler))});
  return token;
}

void NotificationCenter::removeObserver(ObserverToken token) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
}

void NotificationCenter::post(const std::string& name, std::any object, Json userInfo) {
  std::vector<std::pair<ObserverToken, std::shared_ptr<Handler>>> targets;
  {
    std::lock_guard lock(mutex_);
    // Expired owners are erased only here; observerCount merely skips them.
    std::erase_if(entries_, [](const Entry& e) { return e.hasOwner && e.owner.expired(); });
    for (const auto& e : entries_) {
      if (e.name == name) targets.emplace_back(e.token, e.handler);
    }
  }
  const Notification note{name, std::move(object), std::move(userInfo)};
  for (const auto& [token, handler] : targets) {
    bool stillRegistered = false;
    {
      std::lock_guard lock(mutex_);
      // An owner that expires mid-post also skips its handler, and entries added during the post
      // are not in the targets, so they are not called.
      stillRegistered = std::any_of(entries_.begin(), entries_.end(), [token = token](const Entry& e) {
        return e.token == token && !(e.hasOwner && e.owner.expired());
      });
    }
    // An observer removed by an earlier one during this post is not called.
    if (stillRegistered) (*handler)(note);
  }
}

size_t NotificationCenter::observerCount(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.name == name && !(e.hasOwner && e.owner.expired());
  }));
}

}  // namespace mirevo::sys
