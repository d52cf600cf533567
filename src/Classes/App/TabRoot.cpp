/*
 * Sets a tab's root screen title and its tab bar item's normal and selected images, each loaded by
 * name and rendered as drawn, so the tab bar does not tint them.
 */
#include "Classes/App/TabRoot.h"

#include "platform/ui/Image.h"

namespace mirevo {

void setUpTabRoot(ui::ViewController& screen, const std::string& title, const std::string& image,
                  const std::string& selectedImage) {
  screen.setTitle(title);
  const auto asDrawn = [](const std::string& name) {
    return ui::Image::named(name).withRenderingMode(ui::Image::RenderingMode::AlwaysOriginal);
  };
  auto item = screen.tabBarItem();
  item->setImage(asDrawn(image));
  item->setSelectedImage(asDrawn(selectedImage));
}

}  // namespace mirevo
