/*
 * Forwards to the view's own controller lookup; nothing more happens here.
 */
#include "Common/UIViewViewController.h"

namespace mirevo {

std::shared_ptr<ui::ViewController> UIViewViewController::viewController(const ui::View& view) {
  return view.viewController();
}

}  // namespace mirevo
