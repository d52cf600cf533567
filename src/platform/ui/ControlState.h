#pragma once

#include <map>
#include <optional>

namespace mirevo::ui {

// States of a control (bits; normal is none) and the events it sends.
enum ControlState : unsigned {
  kControlStateNormal = 0,
  kControlStateHighlighted = 1 << 0,
  kControlStateDisabled = 1 << 1,
  kControlStateSelected = 1 << 2,
};

// A value set per state (a title's attributes, say): the state's own, else
// the normal state's, else none.
template <class V>
std::optional<V> valueForState(const std::map<unsigned, V>& values, unsigned state) {
  auto it = values.find(state);
  if (it == values.end()) it = values.find(kControlStateNormal);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

enum ControlEvent : unsigned {
  kControlEventTouchDown = 1 << 0,
  kControlEventTouchDownRepeat = 1 << 1,
  kControlEventTouchDragInside = 1 << 2,
  kControlEventTouchDragOutside = 1 << 3,
  kControlEventTouchDragEnter = 1 << 4,
  kControlEventTouchDragExit = 1 << 5,
  kControlEventTouchUpInside = 1 << 6,
  kControlEventTouchUpOutside = 1 << 7,
  kControlEventTouchCancel = 1 << 8,
  kControlEventValueChanged = 1 << 12,
  kControlEventEditingDidBegin = 1 << 16,
  kControlEventEditingChanged = 1 << 17,
  kControlEventEditingDidEnd = 1 << 18,
  kControlEventEditingDidEndOnExit = 1 << 19,
  kControlEventAllTouchEvents = 0x00000FFF,
  kControlEventAllEditingEvents = 0x000F0000,
  kControlEventAllEvents = 0xFFFFFFFF,
};

}  // namespace mirevo::ui
