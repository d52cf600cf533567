/*
 * Lets the base view handle each touch first, then calls the delegate's matching slot only if the
 * delegate is still alive and that slot is set; a touch that begins and ends gives two calls.
 */
#include "Common/QZView.h"

namespace mirevo {

QZView::QZView(const ui::Rect& frame) : ui::View(frame) {
  opaque = false;
  setBackgroundColor(ui::Color::clearColor());
}

void QZView::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
  ui::View::touchesBegan(touches, event);
  if (const auto receiver = delegate.lock(); receiver && receiver->didTouchBeganView)
    receiver->didTouchBeganView(*this);
}

void QZView::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
  ui::View::touchesEnded(touches, event);
  if (const auto receiver = delegate.lock(); receiver && receiver->didTouchEndView)
    receiver->didTouchEndView(*this);
}

}  // namespace mirevo
