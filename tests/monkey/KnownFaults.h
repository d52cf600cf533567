#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirevo::testing {

// Faults already handed to other engineers: a walk that meets one says which
// and stops there, so the tester goes on finding new ones instead of meeting
// the same again. `signature` is matched against the failure text and the
// walk's last actions.
struct KnownFault {
  const char* name;
  const char* failureSignature;  // a piece of the failure text
  const char* actionSignature;   // a piece of one of the last actions; empty: any
};

// The known fault a failure is, if any. `recentActions` are the last few
// actions of the walk, newest last, joined by newlines.
std::optional<std::string> knownFaultOf(std::string_view failure, std::string_view recentActions);

}  // namespace mirevo::testing
