#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "loginlib/VQLoginByteBuffer.h"
#include "loginlib/VQLoginTLVInfo.h"

namespace mirevo {

// What decodeFromBuffer answers for a field whose parts would run past the
// end of the data or whose inner length is negative: the reply is unreadable.
inline constexpr int kVQLoginTLVUnreadable = -1;

// The two operations the header and every field answer.
class VQLoginTLVProtocol {
 public:
  virtual ~VQLoginTLVProtocol() = default;
  virtual int encodeWithBuffer(VQLoginByteBuffer& buffer) = 0;
  virtual int decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) = 0;
};

// One type-length-value field: 2-byte type, 2-byte value length, value.
class VQLoginTLVBase : public VQLoginTLVProtocol {
 public:
  explicit VQLoginTLVBase(int16_t type) : type(type) {}

  // Appends the 2-byte type only; a sending field then appends its length and value.
  int encodeWithBuffer(VQLoginByteBuffer& buffer) override;
  // 1 when `loc` is at or past the end (nothing read), else 0.
  int decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) override;
  // Copies the field's values from the request state; the base copies nothing.
  virtual void fillTLVWithTLVInfo(const VQLoginTLVInfo& info);
  // "0x%x" of the type.
  std::string getTLVTypeString() const;
  // The value length as the field's own data gives it.
  virtual uint32_t getTLVLength() const { return 0; }

  int16_t type;

 protected:
  // A sending field is written whole: its type, its length field (low 16
  // bits of `length`), then the value `writeValue` writes, into room made
  // once for all of them.
  template <class WriteValue>
  void writeField(VQLoginByteBuffer& buffer, uint32_t length, WriteValue writeValue) const {
    VQLoginByteWriter out(buffer, kTypeAndLengthBytes + length);
    pushTypeAndLength(out, length);
    writeValue(out);
  }

 private:
  static constexpr size_t kTypeAndLengthBytes = 4;
  void pushTypeAndLength(VQLoginByteWriter& out, uint32_t length) const;
};

}  // namespace mirevo
