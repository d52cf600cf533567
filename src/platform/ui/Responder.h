#pragma once

#include <memory>

#include "platform/ui/Touch.h"

namespace mirevo::ui {

class View;

// An object in the responder chain: views, controllers and the application.
// Touches a responder does not handle go on to its next responder. There is
// one first responder at a time (the view being edited).
class Responder {
 public:
  virtual ~Responder();

  virtual Responder* nextResponder() const { return nullptr; }

  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool canResignFirstResponder() const { return true; }
  // Makes this the first responder after the current one has resigned.
  virtual bool becomeFirstResponder();
  virtual bool resignFirstResponder();
  bool isFirstResponder() const { return current() == this; }
  static Responder* current();

  // Text inputs bring up the keyboard while they are first responder, with
  // their accessory view above it.
  virtual bool isTextInput() const { return false; }
  virtual std::shared_ptr<View> inputAccessoryView() const { return nullptr; }

  virtual void touchesBegan(const TouchSet& touches, const Event* event);
  virtual void touchesMoved(const TouchSet& touches, const Event* event);
  virtual void touchesEnded(const TouchSet& touches, const Event* event);
  virtual void touchesCancelled(const TouchSet& touches, const Event* event);

 protected:
  // Called after this became or stopped being the first responder.
  virtual void firstResponderChanged(bool) {}
};

}  // namespace mirevo::ui
