#pragma once

#include <span>
#include <vector>

#include "platform/sys/Json.h"

namespace mirevo::testing {

namespace sample {
// The areas the finder offers at 国贸, in order, all of city 1.
inline constexpr int kTakeawayCityId = 1;
inline constexpr int kTakeawayAreaIds[] = {11, 12, 13};
inline constexpr const char* kTakeawayAreaNames[] = {"国贸商城", "国贸大厦", "建外SOHO"};
// A place one area serves: the finder lists its restaurants at once.
inline constexpr double kSingleAreaLatitude = 39.915119;
inline constexpr double kSingleAreaLongitude = 116.403963;
inline constexpr int kSingleAreaId = 21;
}  // namespace sample

// A delivery area of the sample takeaway: its restaurants deliver to every
// point within `reach` degrees of its centre (GCJ-02).
struct TakeawayArea {
  int cityId;
  int areaId;
  const char* name;
  double latitude;
  double longitude;
  double reach;
};

// Every area, in the order the finder lists those serving one point.
std::span<const TakeawayArea> takeawayAreas();

// The areas that deliver to the point a request body or an address names
// by "latitude" and "longitude" (numbers, or texts of a number); none when
// either is missing. The home's nearby restaurants, the finder's areas and
// the range check all ask this, so they never disagree about a place.
std::vector<TakeawayArea> takeawayAreasServing(const Json& point);

}  // namespace mirevo::testing
