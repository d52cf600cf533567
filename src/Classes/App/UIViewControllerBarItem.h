#pragma once

#include <functional>
#include <string>

#include "platform/ui/ViewController.h"

namespace mirevo {

// Navigation-bar buttons of a screen in the application's look: image back
// buttons, a text or image right button, the title and the common back
// action. Every action goes to the screen that asked for the buttons.
struct UIViewControllerBarItem {
  using Action = std::function<void()>;

  // The fixed space before a left button: 5 points below system 7.0, -6
  // from 7.0 on (pulling the button towards the edge).
  static double leftSpacerWidth(double systemVersion);

  // Left: the back-image button, popping the stack; right: an image button.
  static void configRightImage(ui::ViewController& screen, const std::string& rightImage,
                               const std::string& rightHighlightedImage, Action rightAction);
  // Left: an image button with the given images and action; right: a text
  // button, only while the screen has no right item. The right images are
  // not used.
  static void configLeftImage(ui::ViewController& screen, const std::string& leftImage,
                              const std::string& leftHighlightedImage, Action leftAction,
                              const std::string& rightImage,
                              const std::string& rightHighlightedImage, Action rightAction,
                              const std::string& rightButtonTitle);
  static void createBackBarItemWithTitle(ui::ViewController& screen, const std::string& title);
  // The back-image button sending `action`, and the title.
  static void createBarItemByTitle(ui::ViewController& screen, const std::string& title,
                                   Action action);
  static void commonPushBack(ui::ViewController& screen);
  static void addTitleToNavBar(ui::ViewController& screen, const std::string& title);
  static void navBarBackImage(ui::ViewController& screen);

 private:
  static void setLeftButton(ui::ViewController& screen, const std::string& image,
                            const std::string& highlightedImage, Action action);
};

}  // namespace mirevo
