#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"

namespace mirevo {

// Class helpers shared by the screens and the login library.
class CommonFunction {
 public:
  CommonFunction() = delete;

  // The Documents folder's path with `name` as a last component.
  static std::filesystem::path documentPath(std::string_view name);
  static std::string clientVersion();  // the bundle's "CFBundleVersion"
  static std::string osVersion();      // the system version text
  // The main screen's size in points as the platform writes a size: "{320, 568}".
  static std::string curScreenSize();
  static std::string appPartner();  // "test"

  // The size the text takes in the font, wrapped at word boundaries within
  // `strWidth` and at most 2000 points high.
  static ui::Size getStringSize(std::string_view text, double strWidth, const ui::Font& fontSize);

  // True when some composed character sequence of the text is an emoji by
  // the input rules of the checkout remark and meal-time forms.
  static bool isContainsEmoji(std::string_view text);

  // A label with the frame and the title: red text in the system font of
  // 14 points on a clear background.
  static std::shared_ptr<ui::Label> labelWithFrame(const ui::Rect& frame, const std::string& title);
  // A button with the frame and a clear background whose background images
  // are the named bundle images for the normal, highlighted and selected states.
  static std::shared_ptr<ui::Button> buttonWithFrame(const ui::Rect& frame, const std::string& normalPic,
                                                     const std::string& highlightPic, const std::string& selectedPic);
};

}  // namespace mirevo
