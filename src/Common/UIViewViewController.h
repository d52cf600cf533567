#pragma once

#include <memory>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace mirevo {

struct UIViewViewController {
  // The screen that contains the view: walking up from its superview (not
  // the view itself), the first view whose next responder is a view
  // controller gives that controller; none when the chain ends.
  static std::shared_ptr<ui::ViewController> viewController(const ui::View& view);
};

}  // namespace mirevo
