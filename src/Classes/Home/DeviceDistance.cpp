/*
 * Measures distances from the device position and picks the nearest entry of an address list
 * within a reach. Coordinate texts are read through leadingNumber, and distances come from an
 * injected DistanceMeter.
 */
#include "Classes/Home/DeviceDistance.h"

#include <cstdlib>
#include <limits>

#include "Classes/Address/AddressManager.h"
#include "Common/CommonUtilityTable.h"
#include "platform/sys/Distance.h"

namespace mirevo {

double leadingNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

double distanceFromDevicePosition(double longitude, double latitude) {
  const auto& delivery = AddressManager::sharedAddressManager();
  // LocationCoordinate2D takes latitude first, so the longitude-first arguments are swapped here
  // and in the target point.
  const sys::LocationCoordinate2D device{leadingNumber(delivery.gpsLatitude),
                                         leadingNumber(delivery.gpsLontitude)};
  return sys::distanceBetween(device, {latitude, longitude})
      .value_or(std::numeric_limits<double>::infinity());
}

std::optional<NearestAddress> nearestAddressWithin(const Json& list, double reach, const DistanceMeter& distance) {
  if (!list.is_array()) return std::nullopt;
  std::optional<NearestAddress> nearest;
  // Starting at the reach makes it the bound: an entry at exactly `reach` metres still counts,
  // since the test is <=.
  double best = reach;
  for (const auto& entry : list) {
    if (!entry.is_object()) continue;
    const double d = distance(leadingNumber(textOfValue(valueForKey(entry, "longitude"))),
                              leadingNumber(textOfValue(valueForKey(entry, "latitude"))));
    // Each nearer or equal entry lowers the bound for the ones after it.
    if (d <= best) {
      best = d;
      nearest = NearestAddress{entry, textOfValue(valueForKey(entry, "poi"))};
    }
  }
  return nearest;
}

}  // namespace mirevo
