/*
 * Builds reverse-geocoder request addresses from configurable settings and reads the vendor's JSON
 * reply into a GeocoderReading. Reading tolerates any shape: lookups go through valueForKey,
 * malformed text is read as an empty object, and parts that are neither text nor number become the
 * unreadable-place text.
 */
#include "Classes/App/GeocoderReply.h"

#include <cstdio>

#include "Common/CommonUtilityTable.h"

namespace mirevo {

const sys::Setting kGeocoderUrl{"GEOCODER_URL", "https://lbs.mirevo.com"};
const sys::Setting kGeocoderKey{"GEOCODER_KEY", "MRV01-GEO23-4567A-BCDEF-GHIJK-LMNOP"};
const sys::Setting kGeocoderTimeout{"GEOCODER_TIMEOUT", "15"};

namespace {

constexpr const char* kGeocoderPath = "/ws/geocoder/v1/?get_poi=0&key=";

// A text as it is, a number in decimal; nothing for anything else.
std::optional<std::string> textOf(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  // A number goes through textOfValue, so a numeric status can match "0" just as the text does.
  if (value.is_number()) return textOfValue(value);
  return std::nullopt;
}

std::string partOrUnreadable(const Json& value) { return textOf(value).value_or(kUnreadablePlace); }

}  // namespace

std::string geocoderLocationText(float latitude, float longitude) {
  char text[96];
  // 96 bytes cover two %f floats of any finite value: the widest, -3.4e38, prints as 47
  // characters, so 47 + 1 + 47 plus the terminator is 96.
  std::snprintf(text, sizeof text, "%f,%f", static_cast<double>(latitude), static_cast<double>(longitude));
  return text;
}

std::string geocoderUrl(float latitude, float longitude) {
  return geocoderUrl(geocoderLocationText(latitude, longitude));
}

std::string geocoderUrl(const std::string& locationText) {
  return kGeocoderUrl.value() + kGeocoderPath + kGeocoderKey.value() + "&location=" + locationText;
}

GeocoderReading readGeocoderReply(const Json& reply) {
  GeocoderReading reading;
  const Json& status = valueForKey(reply, "status");
  // A missing status reads as "", so usable stays false.
  if (textOf(status).value_or("") != "0") return reading;
  // From here the reply counts as usable even if no address follows; place and areaName then stay
  // empty.
  reading.usable = true;
  const Json& result = valueForKey(reply, "result");
  const Json& address = valueForKey(result, "address");
  if (!address.is_string() || address.get<std::string>().empty()) return reading;

  const Json& reference = valueForKey(result, "address_reference");
  // Only the key's presence is tested; a landmark entry without a title still takes this branch
  // and yields the unreadable text.
  const bool landmark = reference.is_object() && reference.contains("landmark_l2");
  const Json& candidate = landmark ? valueForKey(valueForKey(reference, "landmark_l2"), "title")
                                   : valueForKey(valueForKey(result, "formatted_addresses"), "recommend");
  reading.place = partOrUnreadable(candidate);
  const Json& component = valueForKey(result, "address_component");
  // Each half falls back separately: a city "A" with no district gives "A-" followed by the
  // unreadable text.
  reading.areaName = partOrUnreadable(valueForKey(component, "city")) + "-" +
                     partOrUnreadable(valueForKey(component, "district"));
  return reading;
}

GeocoderReading readGeocoderReplyText(std::string_view body) {
  const Json parsed = Json::parse(body, nullptr, false);
  // Parsing with exceptions off returns a discarded value for bad text; that becomes an empty
  // object, which reads as unusable.
  return readGeocoderReply(parsed.is_discarded() ? Json::object() : parsed);
}

}  // namespace mirevo
