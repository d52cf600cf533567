/*
 * Thin wrappers over the codec helpers: an upper-case hex MD5 of the text cut at its first zero
 * byte, and percent-escaping.
 */
#include "Common/NSStringMD5.h"

#include "Common/codec/Digest.h"
#include "Common/codec/UriEscaping.h"

namespace mirevo {

std::string NSStringMD5::MD5String(std::string_view text) {
  return codec::hexString(codec::md5(codec::untilFirstNul(text)), codec::HexCase::Upper);
}

std::string NSStringMD5::urlEncoding(std::string_view text) { return codec::percentEscape(text, "-._~"); }

}  // namespace mirevo
