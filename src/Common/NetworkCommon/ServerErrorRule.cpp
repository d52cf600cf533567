#include "Common/NetworkCommon/ServerErrorRule.h"

#include <algorithm>
#include <climits>

#include "Common/CommonUtilityTable.h"

namespace mirevo {

std::optional<sys::Error> handleErrorWithCode(const Json& code) {
  if (!code.is_number() && !code.is_string()) return std::nullopt;
  const long long value = integerOfValue(code);
  if (value == 0) return std::nullopt;
  // Error codes are ints; a server code beyond that range keeps its sign.
  const long long clamped = std::clamp<long long>(value, INT_MIN, INT_MAX);
  return sys::Error{kServerReturnErrorDomain, static_cast<int>(clamped), kServerReturnErrorMessage};
}

}  // namespace mirevo
