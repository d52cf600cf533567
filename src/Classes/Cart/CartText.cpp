/*
 * Reads cart reply values as optional texts and back: null or missing means no text, and no text
 * means a quantity of 0.
 */
#include "Classes/Cart/CartText.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

OptionalText optionalTextOf(const Json& dictionary, const char* key) {
  return optionalTextOfValue(valueForKey(dictionary, key));
}

OptionalText optionalTextOfValue(const Json& value) {
  if (value.is_null()) return std::nullopt;
  return textOfValue(value);
}

Json jsonOfText(const OptionalText& text) { return text ? Json(*text) : Json(); }

// No text gives 0 without calling integerOfValue.
long long cartQuantityOf(const OptionalText& text) { return text ? integerOfValue(Json(*text)) : 0; }

}  // namespace mirevo
