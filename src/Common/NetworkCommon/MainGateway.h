#pragma once

#include <string>

#include "platform/sys/Settings.h"

namespace mirevo {

// The main gateway's host: its reachability is watched, and the gateway's
// address is built on it unless that address is set on its own.
inline const sys::Setting kMainGatewayHost{"MAIN_GATEWAY_HOST", "gw.mirevo.com"};

// The main gateway's full address, a function id being appended to it; empty
// by default, which means "https://" + the main-gateway host +
// "/client.action?functionId=".
inline const sys::Setting kMainGatewayUrl{"MAIN_GATEWAY_URL", ""};

// The main gateway's address in force: the address setting when set, else the
// one built on the host setting.
std::string mainGatewayUrl();

}  // namespace mirevo
