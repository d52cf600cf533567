#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "platform/sys/Json.h"

namespace mirevo::takeaway_fields {

// How a record field is read from its key: kept as the server sent it, or
// turned into "%d" of the 32-bit integer value or "%f" of the 32-bit float
// value (six decimals, always with a point).
enum class Reading { kUnchanged, kInt32Text, kFloatText };

std::string int32Text(const Json& value);
std::string floatText(const Json& value);

// One row of a record's field table.
template <class Record>
struct Field {
  const char* key;
  std::variant<Json Record::*, std::string Record::*> member;
  Reading reading = Reading::kUnchanged;

  constexpr Field(const char* key, Json Record::*member) : key(key), member(member) {}
  constexpr Field(const char* key, std::string Record::*member, Reading reading)
      : key(key), member(member), reading(reading) {}
};

// Absent keys read as null: an unchanged field stays null, a converted one
// gets the conversion of null ("0", "0.000000").
const Json& fieldValue(const Json& dic, const char* key);

template <class Record, size_t N>
void fill(Record& record, const Json& dic, const Field<Record> (&table)[N]) {
  for (const auto& field : table) {
    const Json& value = fieldValue(dic, field.key);
    if (const auto* json = std::get_if<Json Record::*>(&field.member)) {
      record.*(*json) = value;
    } else {
      record.*std::get<std::string Record::*>(field.member) =
          field.reading == Reading::kFloatText ? floatText(value) : int32Text(value);
    }
  }
}

}  // namespace mirevo::takeaway_fields
