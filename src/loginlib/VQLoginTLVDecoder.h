#pragma once

#include <optional>

#include "loginlib/VQLoginByteBuffer.h"
#include "loginlib/VQLoginResponseInfo.h"

namespace mirevo {

// Reads one reply message (already deciphered) into a response record. The
// reply is outside input: every read is bounds-checked, and a reply that is
// cut short, carries a negative inner length or a field type the reader does
// not accept gives no record at all.
class VQLoginTLVDecoder {
 public:
  explicit VQLoginTLVDecoder(VQLoginBytes data) : buffer(std::move(data)) {}

  std::optional<VQLoginResponseInfo> getResponseInfo();

  VQLoginByteBuffer buffer;
  size_t atLoc = 0;
};

}  // namespace mirevo
