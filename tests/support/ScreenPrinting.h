// A screen in a failed comparison prints as its class name, not as an
// address and a dump of its bytes: the log then says which screen was in
// front and which was expected.
#pragma once

#include <concepts>
#include <memory>
#include <ostream>

#include "platform/ui/ClassName.h"
#include "platform/ui/ViewController.h"

namespace mirevo::ui {

// Found by GoogleTest through the screen's own namespaces; preferred to its
// printer of any shared pointer as the more constrained of the two.
template <class Screen>
  requires std::derived_from<Screen, ViewController>
void PrintTo(const std::shared_ptr<Screen>& screen, std::ostream* out) {
  *out << (screen ? classNameOf(*screen) : "no screen");
}

}  // namespace mirevo::ui
