/*
 * Judges whether the home header's "送至：" line agrees with the shopper's current address, and reads
 * that line off a Nav's two address labels so it can be judged.
 */
#include "tests/monkey/HomeChecks.h"

#include <algorithm>

#include "Classes/Home/Nav.h"

namespace mirevo::testing {

std::optional<std::string> headerDisagrees(const HomeHeader& header) {
  if (!header.signedIn || !header.deliverTo) return std::nullopt;
  const std::string& shown = *header.deliverTo;
  const std::string line = std::string("the home's header shows \"") + Nav::kDeliverTo + shown + "\"";
  if (header.currentPlace) {
    if (shown == *header.currentPlace) return std::nullopt;
    return line + " while the current address is at \"" + *header.currentPlace + "\"";
  }
  const auto& saved = header.savedPlaces;
  // With no current address, showing the device's place passes even when that place is also saved,
  // and so does any place that is not saved; only a saved place other than the device's is
  // reported.
  if (shown == header.devicePlace || std::find(saved.begin(), saved.end(), shown) == saved.end()) {
    return std::nullopt;
  }
  return line + ", a saved address, while no address is current (the device is at \"" + header.devicePlace + "\")";
}

std::optional<std::string> deliverToShownBy(const Nav& nav) {
  for (const auto& line : {nav.addressLabel, nav.noAddressLabel}) {
    if (!line || line->isHidden()) continue;
    const std::string title = line->currentTitle();
    // The visible label checked first wins, and the prefix is cut off, so a title of the prefix
    // plus X yields X.
    if (title.starts_with(Nav::kDeliverTo)) return title.substr(std::string(Nav::kDeliverTo).size());
  }
  return std::nullopt;
}

}  // namespace mirevo::testing
