#pragma once

#include <optional>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo::legacy_order_fields {

// The readers of the main gateway's order records: a value kept whole (null
// when absent), a text as it is or a number's decimal text, and the
// business record's names, absent when the record or the name is missing.
const Json& whole(const Json& dic, const char* key);
std::string text(const Json& dic, const char* key);
std::optional<std::string> nameIn(const Json& record, const char* key);
long long integer(const Json& dic, const char* key);
double amount(const Json& dic, const char* key);

}  // namespace mirevo::legacy_order_fields
