/*
 * Looks up bundle images by name through the platform's named-image lookup.
 */
#include "Common/Resources.h"

namespace mirevo {

ui::Image Resources::getImageWithImageName(const std::string& name) { return ui::Image::named(name); }

}  // namespace mirevo
