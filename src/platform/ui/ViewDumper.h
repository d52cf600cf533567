#pragma once

#include <memory>
#include <string>
#include <vector>

namespace mirevo::ui {

class View;

// Writes what is on the screen as an indented text tree, one view a line:
//   ClassName (x, y, w, h) "text" @name %picture [state, state] <OwningController>
// Frames are in the superview's coordinates. Views come in screen order:
// a view's subviews top to bottom, then left to right (those at one place
// back to front). A line shows the names the prompt reaches its view by:
// its accessibility names (`tap @登录`) and, for a control that shows no
// text (or a view that takes taps as one), the picture it shows
// (`tap %plus.png`). Hidden and fully transparent views, a control's
// private parts and views wholly outside a clipping ancestor are left out;
// secure text shows as dots, and control characters as escapes.
class ViewDumper {
 public:
  static std::string dump(const View& root);
  // Every visible window, from the bottom one up.
  static std::string dumpScreen();
  // One view's line without the indentation.
  static std::string describe(const View& view);
  // What names the view at the prompt: its text ("\"确定\""), else its
  // accessibility name ("@登录"), else the picture it shows ("%plus.png"),
  // then its tag ("#3"); empty when it has none of them.
  static std::string handle(const View& view);
  // The pictures the view shows: a button's image and background, an image
  // view's image.
  static std::vector<std::string> pictureNames(const View& view);
  // The view's subviews in screen order.
  static std::vector<std::shared_ptr<View>> inScreenOrder(const View& view);
};

}  // namespace mirevo::ui
