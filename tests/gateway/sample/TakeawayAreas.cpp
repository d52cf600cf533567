/*
 * Holds the sample takeaway's fixed delivery areas and picks the ones that reach a given point.
 * Each area is a centre plus a reach in degrees. takeawayAreasServing reads "latitude" and
 * "longitude" from a JSON object, as numbers or as texts that are wholly a number. It keeps every
 * area whose straight-line distance in degrees from that point is within its reach, in table
 * order.
 */
#include "tests/gateway/sample/TakeawayAreas.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "tests/gateway/sample/SampleWorld.h"

namespace mirevo::testing {
namespace {

// How far the 国贸 areas deliver, in degrees (roughly 5 km): to every
// sample place around 国贸, but neither to the single-area place nor to
// 中关村.
constexpr double kGuomaoAreaReach = 0.045;
// The single area keeps to its own neighbourhood (roughly 1 km).
constexpr double kSingleAreaReach = 0.01;

// The table order is the order in which takeawayAreas and takeawayAreasServing hand areas back.
const TakeawayArea kAreas[] = {
    {sample::kTakeawayCityId, sample::kTakeawayAreaIds[0], sample::kTakeawayAreaNames[0], 39.909600, 116.459300,
     kGuomaoAreaReach},
    {sample::kTakeawayCityId, sample::kTakeawayAreaIds[1], sample::kTakeawayAreaNames[1], sample::kGuomaoLatitude,
     sample::kGuomaoLongitude, kGuomaoAreaReach},
    {sample::kTakeawayCityId, sample::kTakeawayAreaIds[2], sample::kTakeawayAreaNames[2], 39.904500, 116.460500,
     kGuomaoAreaReach},
    {sample::kTakeawayCityId, sample::kSingleAreaId, "天安门", sample::kSingleAreaLatitude,
     sample::kSingleAreaLongitude, kSingleAreaReach},
};

// Returns nothing when the value is not an object, lacks the key, or is neither a number nor a
// string. A text counts only if from_chars consumes all of it: "39.9" gives 39.9, while "39.9x"
// and " 39.9" give nothing.
std::optional<double> degrees(const Json& point, const char* key) {
  if (!point.is_object() || !point.contains(key)) return std::nullopt;
  const Json& value = point[key];
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  double parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return parsed;
}

}  // namespace

std::span<const TakeawayArea> takeawayAreas() { return kAreas; }

std::vector<TakeawayArea> takeawayAreasServing(const Json& point) {
  const auto latitude = degrees(point, "latitude");
  const auto longitude = degrees(point, "longitude");
  std::vector<TakeawayArea> serving;
  if (!latitude || !longitude) return serving;
  for (const auto& area : kAreas) {
    // Degrees of latitude and longitude count alike, and a point exactly at the reach is served.
    // For example, area 11's centre lies about 0.0052 from area 13's centre (hypot of 0.0051 and
    // 0.0012), well inside 0.045.
    if (std::hypot(*latitude - area.latitude, *longitude - area.longitude) <= area.reach) serving.push_back(area);
  }
  return serving;
}

}  // namespace mirevo::testing
