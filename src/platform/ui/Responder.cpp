/*
 * Holds the one first responder in a static pointer and moves it between responders. Becoming
 * first asks the current one to resign, the keyboard hears of each change, and destroying the
 * first responder clears the pointer. Touches a responder does not handle pass to its next
 * responder.
 */
#include "platform/ui/Responder.h"

#include "platform/ui/Keyboard.h"

namespace mirevo::ui {
namespace {

// Main thread only, like the whole visual layer.
Responder*& firstResponder() {
  static Responder* r = nullptr;
  return r;
}

}  // namespace

Responder::~Responder() {
  if (firstResponder() == this) firstResponder() = nullptr;
}

Responder* Responder::current() { return firstResponder(); }

bool Responder::becomeFirstResponder() {
  if (firstResponder() == this) return true;
  if (!canBecomeFirstResponder()) return false;
  // The old responder must allow resigning and then actually resign. Either refusal leaves it
  // first responder and makes this call return false.
  Responder* old = firstResponder();
  if (old) {
    if (!old->canResignFirstResponder()) return false;
    Keyboard::shared().beginSwitch();
    const bool resigned = old->resignFirstResponder();
    Keyboard::shared().endSwitch();
    if (!resigned) return false;
    // An override may report success without clearing the pointer, so it is cleared here before
    // this takes its place.
    if (firstResponder() == old) firstResponder() = nullptr;
  }
  firstResponder() = this;
  firstResponderChanged(true);
  Keyboard::shared().firstResponderChanged(old, this);
  return true;
}

bool Responder::resignFirstResponder() {
  if (firstResponder() != this) return true;
  if (!canResignFirstResponder()) return false;
  firstResponder() = nullptr;
  firstResponderChanged(false);
  Keyboard::shared().firstResponderResigned(this);
  return true;
}

void Responder::touchesBegan(const TouchSet& t, const Event* e) {
  if (auto* n = nextResponder()) n->touchesBegan(t, e);
}
void Responder::touchesMoved(const TouchSet& t, const Event* e) {
  if (auto* n = nextResponder()) n->touchesMoved(t, e);
}
void Responder::touchesEnded(const TouchSet& t, const Event* e) {
  if (auto* n = nextResponder()) n->touchesEnded(t, e);
}
void Responder::touchesCancelled(const TouchSet& t, const Event* e) {
  if (auto* n = nextResponder()) n->touchesCancelled(t, e);
}

}  // namespace mirevo::ui
