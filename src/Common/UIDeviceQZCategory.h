#pragma once

#include <optional>
#include <string>

namespace mirevo {

// The device class's hardware facts that the request layers send.
struct UIDeviceQZCategory {
  // The hardware machine name ("iPhone7,2").
  static std::string machine();
  // The hardware address of interface "en0" as twelve upper-case hexadecimal
  // digits; nothing (and one line in the log) when it cannot be read.
  static std::optional<std::string> macaddress();
};

}  // namespace mirevo
