#pragma once

#include <optional>
#include <string>

namespace mirevo {

// Two facts the statistics library reads from the operating system: the
// same as the request layers send, so both read them the one way.
struct UIDeviceQTACategory {
  // The hardware model identifier ("iPhone7,2").
  static std::string machine();
  // The link-level address of "en0" as twelve upper-case hexadecimal digits.
  static std::optional<std::string> macaddress();
};

}  // namespace mirevo
