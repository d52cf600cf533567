#include "Classes/Takeaway/TakeawayFieldReaders.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "Common/CommonUtilityTable.h"

namespace mirevo::takeaway_fields {

std::string int32Text(const Json& value) {
  return std::to_string(static_cast<int32_t>(integerOfValue(value)));
}

// Written without the locale, so a decimal comma never reaches a server.
std::string floatText(const Json& value) {
  const double wide = doubleOfValue(value);
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  // Beyond float's range the narrowing is undefined; the platform gives infinity.
  const float number = std::fabs(wide) <= kFloatMax ? static_cast<float>(wide)
                                                     : std::copysign(std::numeric_limits<float>::infinity(),
                                                                     static_cast<float>(wide > 0 ? 1 : -1));
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(number),
                                 std::chars_format::fixed, 6);
  if (end.ec != std::errc()) return "0.000000";
  return std::string(text, end.ptr);
}

const Json& fieldValue(const Json& dic, const char* key) { return valueForKey(dic, key); }

}  // namespace mirevo::takeaway_fields
