/*
 * Turns a Json value into one growing output string by recursive descent, using its own text
 * escaping and number formatting rather than the library's dump, so the bytes stay fixed. Only
 * finite floats with a fraction, or of magnitude 1e15 and up, go through the library's dump.
 */
#include "Common/JsonWriter.h"

#include <cmath>
#include <cstdio>

namespace mirevo {
namespace {

void writeText(const std::string& text, std::string& out) {
  out.push_back('"');
  // Works byte by byte, so multi-byte UTF-8 sequences (bytes 0x80 and up) pass through unchanged.
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '/': out += "\\/"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          // Other control characters would make the text invalid JSON,
          // which the gateways reject.
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          out += escape;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

void writeFloat(double value, std::string& out) {
  if (!std::isfinite(value)) {
    out += "null";  // JSON has no form for these
    return;
  }
  // Whole numbers are written without a fraction, as the platform's writer
  // does ("5", not "5.0").
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.0f", value);
    out += digits;
    return;
  }
  out += Json(value).dump();
}

}  // namespace

std::string JsonWriter::write(const Json& value) {
  std::string out;
  write(value, out);
  return out;
}

void JsonWriter::write(const Json& value, std::string& out) {
  switch (value.type()) {
    case Json::value_t::object: {
      out.push_back('{');
      bool first = true;
      // Keys go through writeText, so they are escaped exactly like text values, "/" included.
      for (const auto& [key, member] : value.items()) {
        if (!first) out.push_back(',');
        first = false;
        writeText(key, out);
        out.push_back(':');
        write(member, out);
      }
      out.push_back('}');
      break;
    }
    case Json::value_t::array: {
      out.push_back('[');
      bool first = true;
      for (const auto& element : value) {
        if (!first) out.push_back(',');
        first = false;
        write(element, out);
      }
      out.push_back(']');
      break;
    }
    case Json::value_t::string: writeText(value.get_ref<const std::string&>(), out); break;
    case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; break;
    // Integers print by std::to_string and never reach writeFloat; an integer 5 and a float 5.0
    // both come out as "5".
    case Json::value_t::number_integer: out += std::to_string(value.get<int64_t>()); break;
    case Json::value_t::number_unsigned: out += std::to_string(value.get<uint64_t>()); break;
    case Json::value_t::number_float: writeFloat(value.get<double>(), out); break;
    // Kinds JSON text cannot express come out as "null", the same as a real null.
    case Json::value_t::null:
    case Json::value_t::binary:
    case Json::value_t::discarded: out += "null"; break;
  }
}

}  // namespace mirevo
