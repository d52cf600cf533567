#include "loginlib/VQLoginTLVEncoder.h"

#include "loginlib/VQLoginTLVFactory.h"

namespace mirevo {

void VQLoginTLVEncoder::pushHeader() {
  auto header = VQLoginTLVFactory::tlvHeader();
  header->fillHeaderWithTLVInfo(tlvInfo);
  header->encodeWithBuffer(buffer);
}

void VQLoginTLVEncoder::pushTLV(int16_t type) {
  auto field = VQLoginTLVFactory::tlvWithType(type);
  if (!field) return;
  field->fillTLVWithTLVInfo(tlvInfo);
  field->encodeWithBuffer(buffer);
}

}  // namespace mirevo
