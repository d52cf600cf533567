// Any text as a peer's public key: Base64, the complement, the header of
// a SubjectPublicKeyInfo with short and long lengths, and the RSA key inside;
// the same bytes also as a complemented header directly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Common/NetworkCommon/RSA.h"
#include "Common/codec/Base64.h"

using namespace mirevo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto key = RSA::parsePublicKey(text)) {
    // Whatever is inside must be refused or used without harm.
    const RSAKey candidate{RSAKey::Kind::Public, *key};
    if (candidate.blockSize() > 0 && candidate.blockSize() <= 512) (void)RSA::encrypt("x", candidate);
  }
  Bytes info(data, data + size);
  const auto inner = RSA::stripPublicKeyHeader(info);
  // The key inside is always the tail of the data.
  if (inner && inner->size() >= info.size()) std::abort();
  RSA::calcComplement(info);
  (void)RSA::parsePublicKey(codec::base64Encode(info));
  return 0;
}
