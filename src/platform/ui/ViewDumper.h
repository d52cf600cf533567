#pragma once

#include <string>

namespace mirevo::ui {

class View;

// Writes what is on the screen as an indented text tree, one view a line:
//   ClassName (x, y, w, h) "text" [state, state] <OwningController>
// Frames are in the superview's coordinates. Hidden and fully transparent
// views, a control's private parts and views wholly outside a clipping
// ancestor are left out; secure text shows as dots.
class ViewDumper {
 public:
  static std::string dump(const View& root);
  // Every visible window, from the bottom one up.
  static std::string dumpScreen();
  // One view's line without the indentation.
  static std::string describe(const View& view);
};

}  // namespace mirevo::ui
