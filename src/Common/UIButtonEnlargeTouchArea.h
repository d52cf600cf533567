#pragma once

#include <memory>
#include <optional>

#include "platform/ui/Button.h"

namespace mirevo {

// A button whose touch area can reach beyond its bounds (the small plus and
// minus buttons of the quantity views). Without margins it hit-tests as any
// button does.
class UIButtonEnlargeTouchArea : public ui::Button {
 public:
  using ui::Button::Button;
  static std::shared_ptr<UIButtonEnlargeTouchArea> buttonWithType(ui::ButtonType type);
  // A quantity stepper's plus or minus: its picture, the pressed picture,
  // and a touch area 13 points larger on every side.
  static std::shared_ptr<UIButtonEnlargeTouchArea> stepperButton(const ui::Rect& frame, const char* image,
                                                                 const char* pressed);

  // The margins are kept in single precision, as the platform stores them.
  void setEnlargeEdgeWithTop(double top, double right, double bottom, double left);
  // The bounds grown by the margins; the bounds while no margins are set.
  ui::Rect enlargedRect() const;

  // Within an enlarged area the button takes the touch itself (never one of
  // its subviews); outside it, nothing.
  std::shared_ptr<ui::View> hitTest(ui::Point p, const ui::Event* event) override;

 private:
  struct Margins {
    float top;
    float right;
    float bottom;
    float left;
  };
  std::optional<Margins> margins_;
};

}  // namespace mirevo
