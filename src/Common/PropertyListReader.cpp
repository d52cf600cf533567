/*
 * Converts property-list XML into Json in two stages. The XML reader first turns the text into
 * nested dictionaries. Then read finds the single value under <plist>, and readValue walks it
 * recursively, handing off to readArray, readDict or a leaf conversion by element name. A failure
 * deep in the tree comes back unchanged to the caller, so one bad value rejects the whole
 * document.
 */
#include "Common/PropertyListReader.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Common/XMLReader.h"

namespace mirevo {
namespace {

// Codes start at 1, so no error carries code 0.
enum ErrorCode { kNotAPropertyList = 1, kUnknownElement, kMixedValues, kBadNumber, kUnpairedKeys };

sys::Error failure(ErrorCode code, std::string message) {
  return sys::Error{kPropertyListReaderErrorDomain, code, std::move(message)};
}

// The child elements of a read element, by name; each name holds one
// dictionary or, when repeated, a list of them. Texts are attributes and
// the element's own text.
struct Children {
  std::vector<std::pair<std::string, std::vector<const Json*>>> byName;
};

// Only dictionary and array members count as children; text members such as attributes or "text"
// are skipped.
Children childrenOf(const Json& element) {
  Children out;
  for (const auto& [name, value] : element.items()) {
    if (value.is_object()) {
      out.byName.push_back({name, {&value}});
    } else if (value.is_array()) {
      std::vector<const Json*> list;
      for (const auto& item : value) list.push_back(&item);
      out.byName.push_back({name, std::move(list)});
    }
  }
  return out;
}

std::string textOf(const Json& element) {
  const auto it = element.find("text");
  return it != element.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Declared ahead because arrays and dictionaries recurse back into it.
sys::Result<Json> readValue(const std::string& kind, const Json& element);

sys::Result<Json> readNumber(const std::string& kind, const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (kind == "integer") {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars refuses a leading "+" or blank and reports values beyond 64 bits as out of range,
    // so "12x", "+1" and "99999999999999999999" all fail.
    if (error == std::errc() && end == last && !text.empty()) return Json(value);
  } else {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The emptiness test is needed because strtod on "" stops at the start, which is also the end.
    if (!text.empty() && end == last) return Json(value);
  }
  return failure(kBadNumber, "<" + kind + "> holds no number: " + text.substr(0, 40));
}

sys::Result<Json> readArray(const Json& element) {
  const auto children = childrenOf(element);
  if (children.byName.size() > 1) return failure(kMixedValues, "an <array> mixes kinds of values");
  Json list = Json::array();
  if (children.byName.empty()) return list;
  const auto& [kind, items] = children.byName.front();
  for (const Json* item : items) {
    auto value = readValue(kind, *item);
    if (!value) return value;
    list.push_back(std::move(value).value());
  }
  return list;
}

sys::Result<Json> readDict(const Json& element) {
  const auto children = childrenOf(element);
  std::vector<const Json*> keys;
  std::string kind;
  std::vector<const Json*> values;
  for (const auto& [name, items] : children.byName) {
    // Keys and values are paired by position: the second <key> goes with the second value. Unequal
    // counts are refused below.
    if (name == "key") {
      keys = items;
    } else if (kind.empty()) {
      kind = name;
      values = items;
    } else {
      return failure(kMixedValues, "a <dict> mixes kinds of values");
    }
  }
  if (keys.size() != values.size()) return failure(kUnpairedKeys, "a <dict> has keys without values");
  Json object = Json::object();
  for (size_t i = 0; i < keys.size(); ++i) {
    auto value = readValue(kind, *values[i]);
    if (!value) return value;
    // A repeated key text keeps the later value.
    object[textOf(*keys[i])] = std::move(value).value();
  }
  return object;
}

sys::Result<Json> readValue(const std::string& kind, const Json& element) {
  if (kind == "array") return readArray(element);
  if (kind == "dict") return readDict(element);
  // An unknown leaf kind, or a string or number holding elements, fails here with kUnknownElement.
  if (!childrenOf(element).byName.empty()) return failure(kUnknownElement, "<" + kind + "> holds elements");
  if (kind == "string") return Json(textOf(element));
  if (kind == "integer" || kind == "real") return readNumber(kind, textOf(element));
  if (kind == "true") return Json(true);
  if (kind == "false") return Json(false);
  return failure(kUnknownElement, "unknown element <" + kind.substr(0, 40) + ">");
}

}  // namespace

sys::Result<Json> PropertyListReader::read(std::string_view text) {
  auto document = XMLReader::dictionaryForXMLString(text);
  if (!document) return document.error();
  const auto plist = document->find("plist");
  if (plist == document->end()) return failure(kNotAPropertyList, "the document is no <plist>");
  const auto children = childrenOf(*plist);
  // For <plist><dict>…</dict></plist> the check passes; two values or none under <plist> fail it.
  if (children.byName.size() != 1 || children.byName.front().second.size() != 1) {
    return failure(kNotAPropertyList, "a <plist> holds exactly one value");
  }
  const auto& [kind, items] = children.byName.front();
  return readValue(kind, *items.front());
}

}  // namespace mirevo
