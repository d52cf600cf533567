#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/sys/Error.h"
#include "platform/sys/Json.h"

namespace mirevo::fuzzing {

// The input as a reply outcome: its JSON value, or the failure a client
// reports for text that is not JSON.
inline sys::Result<Json> replyOf(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return sys::Result<Json>(sys::Error{"fuzz", 1, "not JSON"});
  return sys::Result<Json>(std::move(parsed));
}

}  // namespace mirevo::fuzzing
