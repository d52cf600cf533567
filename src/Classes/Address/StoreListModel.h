#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Json.h"

namespace mirevo {

// One place suggestion: a named place with its address, kind, region names,
// id and coordinates. A missing or null text is the empty text.
class StoreListModel {
 public:
  // From one suggestion entry. The coordinates are "%f" texts of the numbers
  // under "location"; a "location" without a numeric "lat" and "lng" gives
  // empty coordinates, so no place stands at (0, 0).
  static std::shared_ptr<StoreListModel> initWithJsonDictionary(const Json& dic);

  // The places of a suggestion reply's "result": one per object of the
  // list, in order; none when "result" is missing or no list.
  static std::vector<std::shared_ptr<StoreListModel>> placesOfResult(
      const std::optional<Json>& result);

  // Keyed coding: the nine fields under their keys, and back.
  Json encodeWithCoder() const;
  static std::shared_ptr<StoreListModel> initWithCoder(const Json& coded);

  std::string storeId;  // JSON "id"
  std::string title;
  std::string address;
  std::string type;
  std::string province;
  std::string lat;
  std::string lng;
  std::string city;
  std::string district;
};

}  // namespace mirevo
