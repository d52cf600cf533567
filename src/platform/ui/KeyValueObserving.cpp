/*
 * Keeps observers by key path and reports changes to them, filling each KeyValueChange according
 * to the observer's option bits; add returns increasing ids that remove takes.
 */
#include "platform/ui/KeyValueObserving.h"

#include <algorithm>
#include <iterator>

namespace mirevo::ui {

uint64_t PropertyObservers::add(std::string keyPath, unsigned options, KeyValueHandler handler) {
  // The handler sits behind a shared_ptr, so a copied Entry keeps it alive while that observer
  // removes itself mid-report.
  entries_.push_back({++next_, std::move(keyPath), options, std::make_shared<KeyValueHandler>(std::move(handler))});
  return next_;
}

void PropertyObservers::remove(uint64_t id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void PropertyObservers::forEachObserver(const std::string& keyPath,
                                        const std::function<void(const Entry&)>& report) const {
  // Matches are copied first, so handlers may add or remove observers; one added during the report
  // hears of changes only from the next report.
  std::vector<Entry> targets;
  std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(targets),
               [&](const Entry& e) { return e.keyPath == keyPath; });
  for (const auto& e : targets) {
    const bool stillObserving =
        std::any_of(entries_.begin(), entries_.end(), [&](const Entry& current) { return current.id == e.id; });
    if (stillObserving) report(e);
  }
}

void PropertyObservers::willChange(const std::string& keyPath, const ObservedValue& oldValue) const {
  forEachObserver(keyPath, [&](const Entry& e) {
    // Only kObservePrior observers hear before the change.
    if (!(e.options & kObservePrior)) return;
    KeyValueChange c{keyPath, true, std::nullopt, std::nullopt};
    if (e.options & kObserveOld) c.oldValue = oldValue;
    (*e.handler)(c);
  });
}

void PropertyObservers::didChange(const std::string& keyPath, const ObservedValue& oldValue,
                                  const ObservedValue& newValue) const {
  forEachObserver(keyPath, [&](const Entry& e) {
    KeyValueChange c{keyPath, false, std::nullopt, std::nullopt};
    // Without kObserveOld or kObserveNew the change carries no values.
    if (e.options & kObserveOld) c.oldValue = oldValue;
    if (e.options & kObserveNew) c.newValue = newValue;
    (*e.handler)(c);
  });
}

}  // namespace mirevo::ui
