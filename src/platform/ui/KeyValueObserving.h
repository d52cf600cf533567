#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/Geometry.h"

namespace mirevo::ui {

enum KeyValueObservingOption : unsigned {
  kObserveNew = 1 << 0,
  kObserveOld = 1 << 1,
  kObserveInitial = 1 << 2,
  kObservePrior = 1 << 3,
};

using ObservedValue = std::variant<double, Point, Size, Rect, EdgeInsets>;

// One report of a change: with kObservePrior the observer is told once
// before the change (isPrior, old value when asked) and once after it.
struct KeyValueChange {
  std::string keyPath;
  bool isPrior = false;
  std::optional<ObservedValue> oldValue;
  std::optional<ObservedValue> newValue;

  template <class T>
  std::optional<T> newAs() const {
    if (newValue && std::holds_alternative<T>(*newValue)) return std::get<T>(*newValue);
    return std::nullopt;
  }
  template <class T>
  std::optional<T> oldAs() const {
    if (oldValue && std::holds_alternative<T>(*oldValue)) return std::get<T>(*oldValue);
    return std::nullopt;
  }
};

using KeyValueHandler = std::function<void(const KeyValueChange&)>;

// The observers of an object's observable properties.
class PropertyObservers {
 public:
  uint64_t add(std::string keyPath, unsigned options, KeyValueHandler handler);
  void remove(uint64_t id);
  // Tells the observers of `keyPath` before a change.
  void willChange(const std::string& keyPath, const ObservedValue& oldValue) const;
  // Tells them after it.
  void didChange(const std::string& keyPath, const ObservedValue& oldValue, const ObservedValue& newValue) const;

 private:
  struct Entry {
    uint64_t id;
    std::string keyPath;
    unsigned options;
    std::shared_ptr<KeyValueHandler> handler;
  };
  // Calls `report` for each observer of `keyPath`, skipping one removed by an
  // earlier observer during the same report.
  void forEachObserver(const std::string& keyPath, const std::function<void(const Entry&)>& report) const;
  std::vector<Entry> entries_;
  uint64_t next_ = 0;
};

// Ends an observation when destroyed; keep one as a member of the observer.
class Observation {
 public:
  Observation() = default;
  Observation(std::weak_ptr<PropertyObservers> owner, uint64_t id) : owner_(std::move(owner)), id_(id) {}
  ~Observation() { reset(); }
  Observation(Observation&& o) noexcept { *this = std::move(o); }
  Observation& operator=(Observation&& o) noexcept {
    if (this != &o) {
      reset();
      owner_ = std::move(o.owner_);
      id_ = o.id_;
      o.owner_.reset();
    }
    return *this;
  }
  Observation(const Observation&) = delete;
  Observation& operator=(const Observation&) = delete;
  void reset() {
    if (auto o = owner_.lock()) o->remove(id_);
    owner_.reset();
  }
  bool active() const { return !owner_.expired(); }

 private:
  std::weak_ptr<PropertyObservers> owner_;
  uint64_t id_ = 0;
};

}  // namespace mirevo::ui
