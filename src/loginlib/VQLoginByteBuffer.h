#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common/codec/Utf8.h"

namespace mirevo {

using VQLoginBytes = std::vector<uint8_t>;

// The bytes a text is sent as: its UTF-8 form, or nothing when it is not
// valid UTF-8. Field lengths are computed from the same conversion, so a
// length field always matches the bytes written. Every text of every
// message comes through here, and most are plain ASCII: those are known to
// be UTF-8 from one look at their high bits, eight bytes at a time.
inline std::string_view vqloginUtf8Bytes(std::string_view text) {
  uint64_t bits = 0;
  size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    bits |= word;
  }
  for (; at < text.size(); ++at) bits |= static_cast<unsigned char>(text[at]);
  if ((bits & 0x8080808080808080ull) == 0) return text;
  return codec::isValidUtf8(text) ? text : std::string_view();
}

// A growable big-endian byte buffer through which every login message is
// written and read. Reads never move a position (callers keep their own
// offset) and never reach outside the held bytes: a read that would is
// answered with no value.
class VQLoginByteBuffer {
 public:
  VQLoginByteBuffer() = default;
  explicit VQLoginByteBuffer(VQLoginBytes data) : data(std::move(data)) {}

  const VQLoginBytes& getBuffer() const { return data; }
  size_t getLength() const { return data.size(); }

  // Appends of single parts; a field is written whole through a
  // VQLoginByteWriter, which grows the buffer once for all its parts.
  void pushByte(uint8_t value) { data.push_back(value); }
  void pushInt16(int16_t value) { pushBigEndian<uint16_t>(static_cast<uint16_t>(value)); }
  void pushInt32(int32_t value) { pushBigEndian<uint32_t>(static_cast<uint32_t>(value)); }
  void pushInt64(int64_t value) { pushBigEndian<uint64_t>(static_cast<uint64_t>(value)); }
  // The text's UTF-8 bytes, no length prefix, no terminator.
  void pushString(std::string_view text);
  void pushData(const VQLoginBytes& bytes) { append(bytes.data(), bytes.size()); }
  void pushData(const uint8_t* bytes, size_t length) {
    if (bytes != nullptr) append(bytes, length);
  }

  std::optional<uint8_t> popByteAtLoc(size_t loc) const;
  std::optional<int16_t> popInt16AtLoc(size_t loc) const;
  std::optional<int32_t> popInt32AtLoc(size_t loc) const;
  std::optional<int64_t> popInt64(size_t loc) const;
  // No value when the bytes run past the end or are not valid UTF-8.
  std::optional<std::string> popStringAtLoc(size_t loc, size_t length) const;
  std::optional<std::string> popStringAtLoc(size_t loc) const;
  std::optional<VQLoginBytes> popDataAtLoc(size_t loc, size_t length) const;
  std::optional<VQLoginBytes> popDataAtLoc(size_t loc) const;

  // Overwrite in place; false (nothing written) when it would pass the end.
  bool replaceWithInt16(int16_t value, size_t loc);
  bool replaceWithInt32(int32_t value, size_t loc);

  // Room for `length` more bytes at the end, to be written through the pointer.
  uint8_t* grow(size_t length) {
    const size_t at = data.size();
    data.resize(at + length);
    return data.data() + at;
  }

  // Stores the value's bytes, most significant first.
  template <class Unsigned>
  static void storeBigEndian(Unsigned value, uint8_t* out) {
    for (size_t i = 0; i < sizeof(Unsigned); ++i) {
      out[i] = static_cast<uint8_t>(value >> (8 * (sizeof(Unsigned) - 1 - i)));
    }
  }

  // True when `length` bytes starting at `loc` lie inside the data.
  bool holds(size_t loc, size_t length) const { return loc <= data.size() && length <= data.size() - loc; }

  VQLoginBytes data;

 private:
  template <class Unsigned>
  void pushBigEndian(Unsigned value) {
    storeBigEndian(value, grow(sizeof(Unsigned)));
  }
  void append(const void* bytes, size_t length) {
    if (length > 0) std::memcpy(grow(length), bytes, length);
  }
  std::optional<uint64_t> popBigEndian(size_t loc, int bytes) const;
};

// Writes a run of parts whose total size is known before the first one: the
// buffer grows once for all of them, and each part is stored in place. A
// part that would pass the size given grows the buffer by what is missing,
// so a wrong size costs time, never bytes. While a writer lives, nothing
// else appends to its buffer.
class VQLoginByteWriter {
 public:
  VQLoginByteWriter(VQLoginByteBuffer& buffer, size_t length) : buffer_(buffer) {
    at_ = buffer.grow(length);
    end_ = at_ + length;
  }
  VQLoginByteWriter(const VQLoginByteWriter&) = delete;
  VQLoginByteWriter& operator=(const VQLoginByteWriter&) = delete;
  // Room given and not written is given back.
  ~VQLoginByteWriter() {
    if (at_ != end_) buffer_.data.resize(buffer_.data.size() - static_cast<size_t>(end_ - at_));
  }

  void pushByte(uint8_t value) { *room(1) = value; }
  void pushInt16(int16_t value) { VQLoginByteBuffer::storeBigEndian(static_cast<uint16_t>(value), room(2)); }
  void pushInt32(int32_t value) { VQLoginByteBuffer::storeBigEndian(static_cast<uint32_t>(value), room(4)); }
  void pushInt64(int64_t value) { VQLoginByteBuffer::storeBigEndian(static_cast<uint64_t>(value), room(8)); }
  void pushData(std::string_view bytes) {
    if (!bytes.empty()) std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
  }
  void pushData(const VQLoginBytes& bytes) {
    pushData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // Room for `length` bytes, to be written through the pointer.
  uint8_t* room(size_t length) {
    if (length > static_cast<size_t>(end_ - at_)) growBy(length - static_cast<size_t>(end_ - at_));
    uint8_t* out = at_;
    at_ += length;
    return out;
  }

 private:
  void growBy(size_t length);

  VQLoginByteBuffer& buffer_;
  uint8_t* at_;
  uint8_t* end_;
};

}  // namespace mirevo
