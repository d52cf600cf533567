/*
 * Builds a request in call order: each header or field is filled from the shared request state,
 * then appended to the buffer.
 */
#include "loginlib/VQLoginTLVEncoder.h"

#include "loginlib/VQLoginTLVFactory.h"

namespace mirevo {

void VQLoginTLVEncoder::pushHeader() {
  VQLoginTLVHeader header;
  header.fillHeaderWithTLVInfo(tlvInfo);
  header.encodeWithBuffer(buffer);
}

void VQLoginTLVEncoder::pushTLV(int16_t type) {
  VQLoginTLVFactory::withType(type, [this](VQLoginTLVBase& field) {
    field.fillTLVWithTLVInfo(tlvInfo);
    field.encodeWithBuffer(buffer);
  });
}

}  // namespace mirevo
