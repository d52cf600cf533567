#include "platform/ui/KeyValueObserving.h"

#include <algorithm>

namespace mirevo::ui {

uint64_t PropertyObservers::add(std::string keyPath, unsigned options, KeyValueHandler handler) {
  entries_.push_back({++next_, std::move(keyPath), options, std::make_shared<KeyValueHandler>(std::move(handler))});
  return next_;
}

void PropertyObservers::remove(uint64_t id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

bool PropertyObservers::has(const std::string& keyPath) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.keyPath == keyPath; });
}

void PropertyObservers::willChange(const std::string& keyPath, const ObservedValue& oldValue) const {
  const auto copy = entries_;
  for (const auto& e : copy) {
    if (e.keyPath != keyPath || !(e.options & kObservePrior)) continue;
    KeyValueChange c{keyPath, true, std::nullopt, std::nullopt};
    if (e.options & kObserveOld) c.oldValue = oldValue;
    (*e.handler)(c);
  }
}

void PropertyObservers::didChange(const std::string& keyPath, const ObservedValue& oldValue,
                                  const ObservedValue& newValue) const {
  const auto copy = entries_;
  for (const auto& e : copy) {
    if (e.keyPath != keyPath) continue;
    KeyValueChange c{keyPath, false, std::nullopt, std::nullopt};
    if (e.options & kObserveOld) c.oldValue = oldValue;
    if (e.options & kObserveNew) c.newValue = newValue;
    (*e.handler)(c);
  }
}

}  // namespace mirevo::ui
