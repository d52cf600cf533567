#pragma once

#include <cstdint>
#include <string>

namespace mirevo {

// How the host application describes itself to the login client. Only
// appID and the seven texts before dbBufVer reach the messages; they are
// copied once, when the client is created.
struct VQLoginCustomInfo {
  int16_t appID = 0;
  std::string clientType;
  std::string clientOSVersion;
  std::string appClientVer;
  std::string screen;
  std::string appName;
  std::string area;
  std::string uuid;
  int16_t dbBufVer = 0;
  int32_t getSig = 0;
  std::string networkType;
};

}  // namespace mirevo
