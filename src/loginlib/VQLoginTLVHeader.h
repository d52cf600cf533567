#pragma once

#include <cstdint>

#include "loginlib/VQLoginTLVBase.h"
#include "loginlib/VQLoginTLVInfo.h"

namespace mirevo {

// The fixed 31-byte big-endian header of every login message.
class VQLoginTLVHeader : public VQLoginTLVProtocol {
 public:
  static constexpr size_t kLength = 31;
  // Where the builder patches the header once the fields are written.
  static constexpr size_t kLenOffset = 0;
  static constexpr size_t kMainCmdOffset = 22;
  static constexpr size_t kSubCmdOffset = 24;

  void fillHeaderWithTLVInfo(const VQLoginTLVInfo& info);
  int encodeWithBuffer(VQLoginByteBuffer& buffer) override;
  // 0 when read; kVQLoginTLVUnreadable when fewer than 31 bytes follow `loc`.
  int decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) override;
  size_t getHeaderLength() const { return kLength; }

  int16_t len = 0;
  int64_t uid = 0;
  int32_t partion = 0;
  int32_t seq = 0;
  int32_t clientIP = 0;
  int16_t mainCmd = 0;
  int16_t subCmd = 0;
  int16_t appID = 0;
  int16_t version = 0;
  uint8_t status = 0;
};

}  // namespace mirevo
