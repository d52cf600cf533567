/*
 * Flattens a JSON parameter object into a query string by recursion. appendPairs sorts object keys
 * ignoring case, extends the name at each level and appends one escaped pair for each leaf value
 * to a shared output string.
 */
#include "Common/URLQueryEncoder.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "Common/CommonUtilityTable.h"
#include "Common/codec/UriEscaping.h"

namespace mirevo {
namespace {

bool lessIgnoringCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

void appendPairs(const std::string& name, const Json& value, std::string& out) {
  if (value.is_object()) {
    std::vector<std::pair<std::string, const Json*>> entries;
    for (auto it = value.begin(); it != value.end(); ++it) entries.emplace_back(it.key(), &*it);
    // A stable sort keeps keys that differ only in case in their original iteration order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return lessIgnoringCase(a.first, b.first);
    });
    for (const auto& [key, inner] : entries)
      appendPairs(name.empty() ? key : name + "[" + key + "]", *inner, out);
    return;
  }
  if (value.is_array()) {
    for (const auto& element : value) appendPairs(name + "[]", element, out);
    return;
  }
  const std::string text = value.is_string() ? value.get<std::string>() : textOfValue(value);
  // The separator goes before every pair except the first, so no ampersand leads the result; empty
  // objects or arrays add no pair at all.
  if (!out.empty()) out += '&';
  out += codec::escapeUriComponent(name) + "=" + codec::escapeUriComponent(text);
}

}  // namespace

std::string URLQueryEncoder::queryString(const Json& params) {
  std::string out;
  // Input that is not an object, such as an array, gives the empty string.
  if (params.is_object()) appendPairs("", params, out);
  return out;
}

}  // namespace mirevo
