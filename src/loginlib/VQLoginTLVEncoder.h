#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "loginlib/VQLoginByteBuffer.h"
#include "loginlib/VQLoginTLVInfo.h"

namespace mirevo {

// Builds one request message from a request state: header, then fields.
class VQLoginTLVEncoder {
 public:
  // Room for the largest message, so the buffer grows once.
  static constexpr size_t kReservedBytes = 1024;
  explicit VQLoginTLVEncoder(const VQLoginTLVInfo& tlvInfo) : tlvInfo(tlvInfo) { buffer.data.reserve(kReservedBytes); }

  // Appends the 31-byte header filled from the request state (length and commands still 0).
  void pushHeader();
  // Appends the field of that type filled from the request state; an unknown type appends nothing.
  void pushTLV(int16_t type);
  const VQLoginBytes& getData() const { return buffer.getBuffer(); }
  // The message, moved out; the encoder is done with it.
  VQLoginBytes takeData() { return std::move(buffer.data); }
  size_t getLength() const { return buffer.getLength(); }

  const VQLoginTLVInfo& tlvInfo;
  VQLoginByteBuffer buffer;
};

}  // namespace mirevo
