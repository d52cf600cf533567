#include "tests/monkey/KnownFaults.h"

#include <array>

namespace mirevo::testing {
namespace {

// Kept short on purpose: a signature names the screen and the symptom, so a
// new fault of the same screen still shows.
constexpr std::array kKnownFaults = {
    // A screen freed while the loading look it started is still up (a
    // product page left before its delayed fetch, its request cancelled)
    // leaves the look over the screen below. Whatever screen shows then.
    KnownFault{"a freed screen leaves its loading look",
               "loading overlay still shows over a window (ProgressOverlay < Window)", ""},
};

}  // namespace

std::optional<std::string> knownFaultOf(std::string_view failure, std::string_view actions) {
  for (const auto& known : kKnownFaults) {
    const std::string_view action = known.actionSignature;
    if (failure.find(known.failureSignature) != std::string_view::npos &&
        (action.empty() || actions.find(action) != std::string_view::npos)) {
      return std::string(known.name);
    }
  }
  return std::nullopt;
}

}  // namespace mirevo::testing
