#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirevo {

// A byte buffer: the "data" of the platform, kept apart from texts so that a
// data form and a text form of one operation stay distinct overloads.
using Bytes = std::vector<std::uint8_t>;

inline Bytes asBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline std::string asText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace mirevo
