/*
 * Thin wrappers that hand SHA-1 and HMAC-SHA1 to the codec helpers, which return Base64 text.
 */
#include "Common/NetworkCommon/SHA1.h"

#include "Common/codec/Digest.h"

namespace mirevo {

std::string SHA1::SHA1Digest(std::string_view text) { return codec::sha1Base64(text); }
std::string SHA1::hmac_sha1(std::string_view key, std::string_view text) {
  return codec::hmacSha1Base64(key, text);
}

}  // namespace mirevo
