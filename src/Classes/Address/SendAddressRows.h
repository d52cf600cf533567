#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Json.h"

namespace mirevo {

// The rows of the home address chooser, apart from the view.
struct SendAddressRows {
  static constexpr int32_t kMaxAddresses = 20;
  static constexpr const char* kNoPosition = "请前往设置打开定位";
  static constexpr const char* kFull = "地址数已达到最大";
  static constexpr const char* kNotServed = "该地址尚未开通服务";

  struct Loaded {
    std::vector<Json> rows;
    // The number of saved addresses, when the load succeeded.
    std::optional<int32_t> count;
  };

  // A text the chooser reads from a row: missing or null is the empty text,
  // a text stays, a number gives its decimal text.
  static std::string text(const Json& row, const char* key);
  // The position row first, then, when the reply succeeded, the objects of
  // its "result" list (a "result" that is no list gives none).
  static Loaded rowsAfterLoad(const std::string& gpsAddress, const std::string& gpsLatitude,
                              const std::string& gpsLontitude, const Json* reply);
  // What choosing the position row does: the message to show, or nothing
  // when the address form opens.
  static std::optional<std::string> positionRowRefusal(const Json& positionRow,
                                                       int32_t totalAddressCount,
                                                       const std::string& gpsAreaName);
};

}  // namespace mirevo
