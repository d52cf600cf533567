#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirevo::testing {

// Faults already handed to other engineers: a walk that meets one says which
// and stops there, so the tester goes on finding new ones instead of meeting
// the same again. A known fault is matched by a piece of the failure text
// and, where the way there tells it apart, a piece of one of the walk's
// actions.
struct KnownFault {
  const char* name;
  const char* failureSignature;  // a piece of the failure text
  const char* actionSignature;   // a piece of one of the walk's actions; empty: any
};

// The known fault a failure is, if any. `actions` are the walk's actions so
// far, joined by newlines.
std::optional<std::string> knownFaultOf(std::string_view failure, std::string_view actions);

}  // namespace mirevo::testing
