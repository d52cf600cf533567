/*
 * Each method passes its text unchanged to the matching codec function and returns that result;
 * the class adds no state or checks of its own.
 */
#include "Common/NetworkCommon/URICode.h"

#include "Common/codec/UriEscaping.h"

namespace mirevo {

std::string URICode::escapeURIComponent(std::string_view text) { return codec::escapeUriComponent(text); }
std::string URICode::unescapeURIComponent(std::string_view text) { return codec::unescapeUriComponent(text); }
std::string URICode::escapeHTML(std::string_view text) { return codec::escapeHtml(text); }
std::string URICode::unescapeHTML(std::string_view text) { return codec::unescapeHtml(text); }

}  // namespace mirevo
