#pragma once

#include <cstdint>

#include "loginlib/VQLoginByteBuffer.h"
#include "loginlib/VQLoginTLVInfo.h"

namespace mirevo {

// Builds one request message from a request state: header, then fields.
class VQLoginTLVEncoder {
 public:
  explicit VQLoginTLVEncoder(const VQLoginTLVInfo& tlvInfo) : tlvInfo(tlvInfo) {}

  // Appends the 31-byte header filled from the request state (length and commands still 0).
  void pushHeader();
  // Appends the field of that type filled from the request state; an unknown type appends nothing.
  void pushTLV(int16_t type);
  const VQLoginBytes& getData() const { return buffer.getBuffer(); }
  size_t getLength() const { return buffer.getLength(); }

  const VQLoginTLVInfo& tlvInfo;
  VQLoginByteBuffer buffer;
};

}  // namespace mirevo
