#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// The readings of cart reply values. A missing or null value has no text
// (never a placeholder that could be shown or sent back).
using OptionalText = std::optional<std::string>;
OptionalText optionalTextOf(const Json& dictionary, const char* key);
// The text of a value; none for null.
OptionalText optionalTextOfValue(const Json& value);
// A text as a JSON text; none is null.
Json jsonOfText(const OptionalText& text);
// The nested record of `key` when it holds an object, else none.
template <class Record>
std::shared_ptr<Record> cartRecordOf(const Json& dictionary, const char* key) {
  const Json* value = dictionary.is_object() && dictionary.contains(key) ? &dictionary.at(key) : nullptr;
  if (!value || !value->is_object()) return nullptr;
  return Record::initWithJsonDictionary(*value);
}
// The integer a quantity text stands for; none and non-numbers count 0.
long long cartQuantityOf(const OptionalText& text);

}  // namespace mirevo
