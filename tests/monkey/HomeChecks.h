#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mirevo {
class Nav;
}

namespace mirevo::testing {

// What the walk checks of the home's header: for a signed-in shopper,
// "送至：X" names the place of the address the shopper last made current,
// and while none is current it names no saved address (it may name the
// device's place).

// What the header shows and what it is to agree with.
struct HomeHeader {
  bool signedIn = false;
  // The place after "送至：" while the header shows that line.
  std::optional<std::string> deliverTo;
  // The place (`poi`) of the current saved address; none while none is current.
  std::optional<std::string> currentPlace;
  // The device position's place.
  std::string devicePlace;
  // The places of the account's saved addresses.
  std::vector<std::string> savedPlaces;
};

// Where the header disagrees with the current address; none when it agrees
// or shows no "送至：" line.
std::optional<std::string> headerDisagrees(const HomeHeader& header);

// The place after "送至：" on the header's shown line, if it shows one.
std::optional<std::string> deliverToShownBy(const Nav& nav);

}  // namespace mirevo::testing
