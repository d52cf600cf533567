#include "loginlib/VQLoginTLVFactory.h"

#include "loginlib/VQLoginTLVFields.h"

namespace mirevo {

std::unique_ptr<VQLoginTLVHeader> VQLoginTLVFactory::tlvHeader() { return std::make_unique<VQLoginTLVHeader>(); }

std::unique_ptr<VQLoginTLVBase> VQLoginTLVFactory::tlvWithType(int16_t type) {
  switch (type) {
    case 0x2: return std::make_unique<VQLoginTLV0x2>();
    case 0x3: return std::make_unique<VQLoginTLV0x3>();
    case 0x4: return std::make_unique<VQLoginTLV0x4>();
    case 0x8: return std::make_unique<VQLoginTLV0x8>();
    case 0xa: return std::make_unique<VQLoginTLV0xa>();
    case 0xe: return std::make_unique<VQLoginTLV0xe>();
    case 0xf: return std::make_unique<VQLoginTLV0xf>();
    case 0x10: return std::make_unique<VQLoginTLV0x10>();
    case 0x11: return std::make_unique<VQLoginTLV0x11>();
    case 0x12: return std::make_unique<VQLoginTLV0x12>();
    case 0x13: return std::make_unique<VQLoginTLV0x13>();
    case 0x14: return std::make_unique<VQLoginTLV0x14>();
    case 0x15: return std::make_unique<VQLoginTLV0x15>();
    case 0x16: return std::make_unique<VQLoginTLV0x16>();
    case 0x17: return std::make_unique<VQLoginTLV0x17>();
    case 0x18: return std::make_unique<VQLoginTLV0x18>();
    case 0x19: return std::make_unique<VQLoginTLV0x19>();
    case 0x1a: return std::make_unique<VQLoginTLV0x1a>();
    case 0x1b: return std::make_unique<VQLoginTLV0x1b>();
    case 0x1c: return std::make_unique<VQLoginTLV0x1c>();
    case 0x1d: return std::make_unique<VQLoginTLV0x1d>();
    case 0x1e: return std::make_unique<VQLoginTLV0x1e>();
    case 0x20: return std::make_unique<VQLoginTLV0x20>();
    case 0x21: return std::make_unique<VQLoginTLV0x21>();
    default: return nullptr;
  }
}

}  // namespace mirevo
