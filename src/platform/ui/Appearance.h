#pragma once

#include <optional>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/ControlState.h"
#include "platform/ui/Image.h"

namespace mirevo::ui {

// Application-wide looks set once at start-up (the platform's appearance
// proxies). Bars made afterwards take them; tests read them back.
struct NavigationBarAppearance {
  std::optional<Color> barTintColor;
  std::optional<Color> tintColor;
  std::optional<bool> translucent;
  std::optional<TextAttributes> titleTextAttributes;
  std::optional<Image> backgroundImage;
};

struct TabBarAppearance {
  std::optional<Color> barTintColor;
  std::optional<Color> tintColor;
  std::optional<Color> selectedImageTintColor;
  std::optional<Image> backgroundImage;
  std::optional<Image> selectionIndicatorImage;
};

struct TabBarItemAppearance {
  std::optional<TextAttributes> normalTitleAttributes;
  std::optional<TextAttributes> selectedTitleAttributes;
};

struct BarButtonItemAppearance {
  std::optional<TextAttributes> normalTitleAttributes;
  std::optional<Color> tintColor;
};

class Appearance {
 public:
  static NavigationBarAppearance& navigationBar();
  static TabBarAppearance& tabBar();
  static TabBarItemAppearance& tabBarItem();
  static BarButtonItemAppearance& barButtonItem();
  // Back to nothing set (tests).
  static void reset();
};

}  // namespace mirevo::ui
