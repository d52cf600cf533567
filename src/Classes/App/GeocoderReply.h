#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/Json.h"
#include "platform/sys/Settings.h"

namespace mirevo {

// The map vendor's reverse geocoder: its base address, its service key
// (35 characters: six groups of five capital letters and digits joined by
// "-"; never logged), and how long its answer may take.
extern const sys::Setting kGeocoderUrl;
extern const sys::Setting kGeocoderKey;
extern const sys::Setting kGeocoderTimeout;

// Posted when a locating attempt ends, with "success" or "fail"; and when
// the location class has its first fix ("success").
inline constexpr const char* kAddressOverNotification = "addressOver";
inline constexpr const char* kGpsOverNotification = "gpsOver";
// What stands for a place or area part the geocoder left out.
inline constexpr const char* kUnreadablePlace = "无法解析您的定位";

// "%f,%f" of the latitude and the longitude as single-precision numbers
// ("39.900002,116.400002" for 39.9, 116.4).
std::string geocoderLocationText(float latitude, float longitude);
// The geocoder address of a position: the base address, the service's path,
// the key and the location text, none escaped further.
std::string geocoderUrl(float latitude, float longitude);
// The same for a location text written already ("latitude,longitude").
std::string geocoderUrl(const std::string& locationText);

// What a geocoder reply says.
struct GeocoderReading {
  // False for a reply that is no object or whose "status" does not read
  // "0" (a text, or a number written in decimal): the attempt failed.
  bool usable = false;
  // Only when "result"."address" is a non-empty text: the place name (the
  // landmark's title when "address_reference" holds "landmark_l2", else the
  // recommended address) and "city-district".
  std::optional<std::string> place;
  std::optional<std::string> areaName;

  friend bool operator==(const GeocoderReading&, const GeocoderReading&) = default;
};
GeocoderReading readGeocoderReply(const Json& reply);
// The same from the reply's bytes.
GeocoderReading readGeocoderReplyText(std::string_view body);

}  // namespace mirevo
