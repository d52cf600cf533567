#include "Common/UIViewViewController.h"

namespace mirevo {

std::shared_ptr<ui::ViewController> UIViewViewController::viewController(const ui::View& view) {
  for (const ui::View* at = view.superviewPtr(); at; at = at->superviewPtr()) {
    if (auto* controller = dynamic_cast<ui::ViewController*>(at->nextResponder())) {
      return controller->weak_from_this().lock();
    }
  }
  return nullptr;
}

}  // namespace mirevo
