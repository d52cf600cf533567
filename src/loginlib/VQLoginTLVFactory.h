#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "loginlib/VQLoginTLVBase.h"
#include "loginlib/VQLoginTLVFields.h"
#include "loginlib/VQLoginTLVHeader.h"

namespace mirevo {

// Makes the header and the field object for a type code.
class VQLoginTLVFactory {
 public:
  static std::unique_ptr<VQLoginTLVHeader> tlvHeader();
  // The field of that type, or nothing for a type without a class.
  static std::unique_ptr<VQLoginTLVBase> tlvWithType(int16_t type);

  // Hands `use` a new field of that type, made in place rather than on the
  // heap (a message's fields live only while it is written); false, and
  // `use` is not called, for a type without a class.
  template <class Use>
  static bool withType(int16_t type, Use&& use) {
    switch (type) {
      case 0x2: return madeFor<VQLoginTLV0x2>(use);
      case 0x3: return madeFor<VQLoginTLV0x3>(use);
      case 0x4: return madeFor<VQLoginTLV0x4>(use);
      case 0x8: return madeFor<VQLoginTLV0x8>(use);
      case 0xa: return madeFor<VQLoginTLV0xa>(use);
      case 0xe: return madeFor<VQLoginTLV0xe>(use);
      case 0xf: return madeFor<VQLoginTLV0xf>(use);
      case 0x10: return madeFor<VQLoginTLV0x10>(use);
      case 0x11: return madeFor<VQLoginTLV0x11>(use);
      case 0x12: return madeFor<VQLoginTLV0x12>(use);
      case 0x13: return madeFor<VQLoginTLV0x13>(use);
      case 0x14: return madeFor<VQLoginTLV0x14>(use);
      case 0x15: return madeFor<VQLoginTLV0x15>(use);
      case 0x16: return madeFor<VQLoginTLV0x16>(use);
      case 0x17: return madeFor<VQLoginTLV0x17>(use);
      case 0x18: return madeFor<VQLoginTLV0x18>(use);
      case 0x19: return madeFor<VQLoginTLV0x19>(use);
      case 0x1a: return madeFor<VQLoginTLV0x1a>(use);
      case 0x1b: return madeFor<VQLoginTLV0x1b>(use);
      case 0x1c: return madeFor<VQLoginTLV0x1c>(use);
      case 0x1d: return madeFor<VQLoginTLV0x1d>(use);
      case 0x1e: return madeFor<VQLoginTLV0x1e>(use);
      case 0x20: return madeFor<VQLoginTLV0x20>(use);
      case 0x21: return madeFor<VQLoginTLV0x21>(use);
      default: return false;
    }
  }

 private:
  template <class Field, class Use>
  static bool madeFor(Use& use) {
    Field field;
    use(field);
    return true;
  }
};

}  // namespace mirevo
