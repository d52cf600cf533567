#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirevo {

// A byte buffer: the "data" of the platform, kept apart from texts so that a
// data form and a text form of one operation stay distinct overloads.
using Bytes = std::vector<std::uint8_t>;

inline Bytes asBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline std::string asText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
// The bytes seen as characters, without a copy; valid while they live.
inline std::string_view asView(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace mirevo
