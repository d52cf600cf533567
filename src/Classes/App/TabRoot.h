#pragma once

#include <string>

#include "platform/ui/ViewController.h"

namespace mirevo {

// Gives a tab's root screen its title and its tab images, both drawn as
// they are (not tinted by the tab bar).
void setUpTabRoot(ui::ViewController& screen, const std::string& title, const std::string& image,
                  const std::string& selectedImage);

}  // namespace mirevo
