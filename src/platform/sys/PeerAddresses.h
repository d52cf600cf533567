#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevo::sys {

// The system's peers (login server, gateways, statistics collector, push
// service) are reached at the addresses of the settings named "<NAME>_URL".
// What goes to a plain-http address travels in the clear, so in release
// builds such an address must name this machine (127.0.0.1, ::1 or
// localhost); https addresses are checked by the HTTP client as usual.
class PeerAddresses {
 public:
  // Why `address` may not name a peer, or nothing when it may.
  static std::optional<std::string> plainHttpRefusal(std::string_view address);

  // The refusals for the peer addresses the environment gives
  // ("MIREVO_<NAME>_URL=<address>" entries), each logged once as an error.
  static std::vector<std::string> refusedInEnvironment(char** environment);

#ifdef NDEBUG
  static constexpr bool kEnforced = true;
#else
  // Debug builds may reach a development peer elsewhere.
  static constexpr bool kEnforced = false;
#endif
};

}  // namespace mirevo::sys
