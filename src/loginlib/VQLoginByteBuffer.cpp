/*
 * Out-of-line parts of the big-endian byte buffer and its writer. Every fixed-width read goes
 * through popBigEndian, which checks the range with holds before building the value most
 * significant byte first. The signed reads then reinterpret that unsigned value. String and data
 * reads copy a range out, and the overloads without a length take everything from loc to the end.
 */
#include "loginlib/VQLoginByteBuffer.h"

#include "Common/codec/Utf8.h"

namespace mirevo {

std::optional<uint64_t> VQLoginByteBuffer::popBigEndian(size_t loc, int bytes) const {
  if (!holds(loc, static_cast<size_t>(bytes))) return std::nullopt;
  uint64_t value = 0;
  // Example: bytes 0x01 0x02 at loc give (0x01 << 8) | 0x02 = 0x0102 = 258.
  for (int i = 0; i < bytes; ++i) value = (value << 8) | data[loc + static_cast<size_t>(i)];
  return value;
}

void VQLoginByteWriter::growBy(size_t length) {
  // Growing may move the bytes: keep the positions as offsets across it.
  const auto* start = buffer_.data.data();
  const auto at = static_cast<size_t>(at_ - start);
  const auto end = static_cast<size_t>(end_ - start);
  buffer_.grow(length);
  at_ = buffer_.data.data() + at;
  // end_ also moves past the added bytes, so room() then finds exactly the length it asked for
  // free before at_.
  end_ = buffer_.data.data() + end + length;
}

void VQLoginByteBuffer::pushString(std::string_view text) {
  // Text that is not valid UTF-8 comes back empty, so nothing is appended for it.
  const std::string_view bytes = vqloginUtf8Bytes(text);
  append(bytes.data(), bytes.size());
}

std::optional<uint8_t> VQLoginByteBuffer::popByteAtLoc(size_t loc) const {
  if (auto v = popBigEndian(loc, 1)) return static_cast<uint8_t>(*v);
  return std::nullopt;
}

std::optional<int16_t> VQLoginByteBuffer::popInt16AtLoc(size_t loc) const {
  // Going through uint16_t makes 0xFFFF read as -1 instead of an out-of-range conversion from
  // 65535.
  if (auto v = popBigEndian(loc, 2)) return static_cast<int16_t>(static_cast<uint16_t>(*v));
  return std::nullopt;
}

std::optional<int32_t> VQLoginByteBuffer::popInt32AtLoc(size_t loc) const {
  if (auto v = popBigEndian(loc, 4)) return static_cast<int32_t>(static_cast<uint32_t>(*v));
  return std::nullopt;
}

std::optional<int64_t> VQLoginByteBuffer::popInt64(size_t loc) const {
  if (auto v = popBigEndian(loc, 8)) return static_cast<int64_t>(*v);
  return std::nullopt;
}

std::optional<std::string> VQLoginByteBuffer::popStringAtLoc(size_t loc, size_t length) const {
  if (!holds(loc, length)) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(data.data()) + loc, length);
  // A range that fits still gives no value when its bytes are not valid UTF-8.
  if (!codec::isValidUtf8(text)) return std::nullopt;
  return text;
}

std::optional<std::string> VQLoginByteBuffer::popStringAtLoc(size_t loc) const {
  // A loc equal to the size is accepted and gives an empty string; only a loc past the end gives
  // no value.
  if (loc > data.size()) return std::nullopt;
  return popStringAtLoc(loc, data.size() - loc);
}

std::optional<VQLoginBytes> VQLoginByteBuffer::popDataAtLoc(size_t loc, size_t length) const {
  if (!holds(loc, length)) return std::nullopt;
  const auto first = data.begin() + static_cast<std::ptrdiff_t>(loc);
  return VQLoginBytes(first, first + static_cast<std::ptrdiff_t>(length));
}

std::optional<VQLoginBytes> VQLoginByteBuffer::popDataAtLoc(size_t loc) const {
  // Same rule as the string read: loc at the end gives empty data, beyond it no value.
  if (loc > data.size()) return std::nullopt;
  return popDataAtLoc(loc, data.size() - loc);
}

bool VQLoginByteBuffer::replaceWithInt16(int16_t value, size_t loc) {
  if (!holds(loc, 2)) return false;
  const auto v = static_cast<uint16_t>(value);
  data[loc] = static_cast<uint8_t>(v >> 8);
  data[loc + 1] = static_cast<uint8_t>(v);
  return true;
}

bool VQLoginByteBuffer::replaceWithInt32(int32_t value, size_t loc) {
  if (!holds(loc, 4)) return false;
  const auto v = static_cast<uint32_t>(value);
  // i = 0 writes the top byte: 0x01020304 lands as 01 02 03 04.
  for (size_t i = 0; i < 4; ++i) data[loc + i] = static_cast<uint8_t>(v >> (8 * (3 - i)));
  return true;
}

}  // namespace mirevo
