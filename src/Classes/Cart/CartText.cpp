#include "Classes/Cart/CartText.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

OptionalText optionalTextOf(const Json& dictionary, const char* key) {
  const Json& value = valueForKey(dictionary, key);
  if (value.is_null()) return std::nullopt;
  return textOfValue(value);
}

long long cartQuantityOf(const OptionalText& text) { return text ? integerOfValue(Json(*text)) : 0; }

}  // namespace mirevo
