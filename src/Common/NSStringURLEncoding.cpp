/*
 * Percent-escapes text through the codec helper, leaving the marks in the second argument
 * unescaped.
 */
#include "Common/NSStringURLEncoding.h"

#include "Common/codec/UriEscaping.h"

namespace mirevo {

std::string NSStringURLEncoding::urlEncodeString(std::string_view text) {
  return codec::percentEscape(text, "-_.!~*'()");
}

}  // namespace mirevo
