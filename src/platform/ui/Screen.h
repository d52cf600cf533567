#pragma once

#include <optional>

#include "platform/ui/Geometry.h"

namespace mirevo::ui {

// The device's main screen, from the device facts (320 x 568 points at
// scale 2 unless the SCREEN setting says otherwise); tests may set it.
class Screen {
 public:
  static Screen& main();

  Rect bounds() const;
  double scale() const;

  void setForTesting(Size size, double scale = 2);

 private:
  std::optional<Size> size_;
  std::optional<double> scale_;
};

}  // namespace mirevo::ui
