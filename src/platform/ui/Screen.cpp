/*
 * Reports the main screen's bounds, always at origin 0,0, and its scale from the device facts.
 * Once setForTesting has stored values, those take their place.
 */
#include "platform/ui/Screen.h"

#include "platform/sys/DeviceInfo.h"
#include "platform/sys/Singleton.h"

namespace mirevo::ui {

Screen& Screen::main() { return sys::Singleton<Screen>::get(); }

Rect Screen::bounds() const {
  if (size_) return {{0, 0}, *size_};
  const auto info = sys::DeviceInfo::current().screen();
  return {0, 0, info.width, info.height};
}

double Screen::scale() const {
  if (scale_) return *scale_;
  return sys::DeviceInfo::current().screen().scale;
}

void Screen::setForTesting(Size size, double scale) {
  size_ = size;
  scale_ = scale;
}

}  // namespace mirevo::ui
