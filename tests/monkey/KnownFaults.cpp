#include "tests/monkey/KnownFaults.h"

#include <array>

namespace mirevo::testing {
namespace {

// Kept short on purpose: a signature names the screen and the symptom, so a
// new fault of the same screen still shows.
constexpr std::array kKnownFaults = {
    // The early first screen's shop buttons open a menu without a restaurant:
    // no menu request goes out, so nothing ends the loading look of its
    // first appearance.
    KnownFault{"menu without a restaurant keeps its loading look", "loading overlay still shows over a window (ProgressOverlay < Window) [frontmost: TakeOrderVC]",
               "%index_pic_logo_1st"},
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
