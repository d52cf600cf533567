/*
 * Thin readers that look a key up with valueForKey and convert the value with the shared utility
 * helpers; whole hands back the reference valueForKey gives, unconverted.
 */
#include "Classes/Order/LegacyOrderFields.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo::legacy_order_fields {

const Json& whole(const Json& dic, const char* key) { return valueForKey(dic, key); }

std::string text(const Json& dic, const char* key) { return textOfValue(valueForKey(dic, key)); }

std::optional<std::string> nameIn(const Json& record, const char* key) {
  const Json& value = valueForKey(record, key);
  // Only a null value yields nullopt; any other value goes through the same textOfValue conversion
  // that text uses.
  if (value.is_null()) return std::nullopt;
  return textOfValue(value);
}

long long integer(const Json& dic, const char* key) { return integerOfValue(valueForKey(dic, key)); }

double amount(const Json& dic, const char* key) { return doubleOfValue(valueForKey(dic, key)); }

}  // namespace mirevo::legacy_order_fields
