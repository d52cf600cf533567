#pragma once

#include <cstdint>
#include <memory>

#include "loginlib/VQLoginTLVBase.h"
#include "loginlib/VQLoginTLVHeader.h"

namespace mirevo {

// Makes the header and the field object for a type code.
class VQLoginTLVFactory {
 public:
  static std::unique_ptr<VQLoginTLVHeader> tlvHeader();
  // The field of that type, or nothing for a type without a class.
  static std::unique_ptr<VQLoginTLVBase> tlvWithType(int16_t type);
};

}  // namespace mirevo
