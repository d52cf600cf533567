#pragma once

#include "loginlib/VQLoginTLVInfo.h"

// Kept apart from the rest of the test support so that the benchmark of the
// login message builds the same message without the tests' dependencies.
namespace mirevo::testing {

// The request state of a password login on a phone, every text set.
inline VQLoginTLVInfo passwordLoginState() {
  VQLoginTLVInfo info;
  info.seq = 0x01020304;
  info.headerVersion = 273;
  info.account = "alice@example.com";
  info.password = "correct horse battery";
  info.guidVersion = 1;
  info.terminalType = 2;
  info.osVer = 0x02010800;
  info.guid = "0123456789ABCDEF0123456789ABCDEF";
  info.dbBufVer = 2;
  info.appID = 121;
  info.clientType = "apple";
  info.clientOSVersion = "8.1";
  info.appClientVer = "1.0.0";
  info.screen = "640*1136";
  info.appName = "Mirevo";
  info.networkType = "WIFI";
  info.area = "北京";
  info.uuid = "5F2C0B1E-6F0A-4B7C-9E55-7F3A1A2B3C4D";
  info.getSig = 3;
  info.sdkVersion = "1.1.0";
  return info;
}

}  // namespace mirevo::testing
