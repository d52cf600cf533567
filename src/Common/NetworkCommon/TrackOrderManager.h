#pragma once

#include <cstddef>
#include <string>

namespace mirevo {

// The order-source type and value of order tracking. Nothing uses it. One
// per process.
class TrackOrderManager {
 public:
  static constexpr size_t kSourceTypeCount = 50;

  static TrackOrderManager& sharedTrackOrderManager();

  // The type is the name of the table entry at `index` ("unknow" for index
  // 0 and for any index outside the table).
  void setSourceType(long long index, const std::string& value);
  void setSourceTypeEx(const std::string& type, const std::string& value);
  static const char* sourceTypeName(long long index);

  std::string sourceType;
  std::string sourceValue;
};

}  // namespace mirevo
