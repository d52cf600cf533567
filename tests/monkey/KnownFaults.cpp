#include "tests/monkey/KnownFaults.h"

#include <array>

namespace mirevo::testing {
namespace {

// Kept short on purpose: a signature names the screen and the symptom, so a
// new fault of the same screen still shows.
// None open: each fault found so far is mended and kept as a road test or a
// fixed seed.
constexpr std::array<KnownFault, 0> kKnownFaults = {};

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
