/*
 * Default behaviour for every field: the base sends only its type, reads nothing, fills nothing,
 * and formats the type for display.
 */
#include "loginlib/VQLoginTLVBase.h"

#include <cstdio>

namespace mirevo {

int VQLoginTLVBase::encodeWithBuffer(VQLoginByteBuffer& buffer) {
  buffer.pushInt16(type);
  return 0;
}

int VQLoginTLVBase::decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) {
  // Derived decoders call this first and pass on any nonzero answer.
  return loc >= buffer.getLength() ? 1 : 0;
}

void VQLoginTLVBase::fillTLVWithTLVInfo(const VQLoginTLVInfo&) {}

std::string VQLoginTLVBase::getTLVTypeString() const {
  char text[16];
  // Going through uint16_t prints a negative type such as -1 as 0xffff, not 0xffffffff.
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(static_cast<uint16_t>(type)));
  return text;
}

void VQLoginTLVBase::pushTypeAndLength(VQLoginByteWriter& out, uint32_t length) const {
  out.pushInt16(type);
  out.pushInt16(static_cast<int16_t>(static_cast<uint16_t>(length)));
}

}  // namespace mirevo
