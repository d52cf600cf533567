/*
 * Turns a URL's query into a flat dictionary of key to raw text, splitting by hand instead of
 * decoding.
 */
#include "Common/NSURLQueryParser.h"

namespace mirevo {
namespace {

// The fragment is cut first, so a "?" that appears only after "#" never starts a query; no "?"
// gives an empty view.
std::string_view queryOf(std::string_view url) {
  const auto fragment = url.find('#');
  if (fragment != std::string_view::npos) url = url.substr(0, fragment);
  const auto mark = url.find('?');
  if (mark == std::string_view::npos) return {};
  return url.substr(mark + 1);
}

}  // namespace

Json NSURLQueryParser::queryDictionary(std::string_view url) {
  Json out = Json::object();
  std::string_view query = queryOf(url);
  while (true) {
    const auto amp = query.find('&');
    // When no "&" is left, amp is npos and substr keeps the whole remainder, so the last piece is
    // stored before the loop breaks.
    const std::string_view piece = query.substr(0, amp);
    const auto eq = piece.find('=');
    if (eq != std::string_view::npos) {
      const std::string_view key = piece.substr(0, eq);
      std::string_view value = piece.substr(eq + 1);
      value = value.substr(0, value.find('='));
      out[std::string(key)] = std::string(value);
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return out;
}

}  // namespace mirevo
