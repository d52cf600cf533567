/*
 * Converts coordinates between doubles and the text the services use, through std::to_chars and
 * std::from_chars, which ignore the locale.
 */
#include "Classes/Address/CoordinateText.h"

#include <charconv>
#include <cmath>

namespace mirevo {

std::string coordinateText(double degrees) {
  // A non-finite value becomes 0, so the text is never inf or nan.
  if (!std::isfinite(degrees)) degrees = 0;
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, degrees, std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

std::optional<double> coordinateValue(const Json& value) {
  double degrees = 0;
  if (value.is_number()) {
    degrees = value.get<double>();
  } else if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    const auto result = std::from_chars(text.data(), text.data() + text.size(), degrees);
    // An empty text, a failed parse or any trailing character such as "12.5x" gives nothing;
    // from_chars also refuses a leading '+' or space.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
      return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (!std::isfinite(degrees)) return std::nullopt;
  return degrees;
}

}  // namespace mirevo
