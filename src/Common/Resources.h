#pragma once

#include <string>

#include "platform/ui/Image.h"

namespace mirevo {

struct Resources {
  // The bundle image of that name, through the platform's named-image cache.
  static ui::Image getImageWithImageName(const std::string& name);
  // The named-image cache empties itself; there is nothing to do.
  static void removeAllOfImages() {}
};

}  // namespace mirevo
