#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/Json.h"
#include "platform/sys/Settings.h"

namespace mirevo {

// Device and application facts of the statistics library; all read afresh.
class QTAUtils {
 public:
  // "WIFI", "4G", "3G", "2G" or the empty text.
  static std::string getNetWorkType();
  static std::string networkTypeForStatus(int32_t status);
  // The compact JSON text of an object or array; nothing for any other value.
  static std::optional<std::string> stringFromJson(const Json& object);

  static std::string getOSVersion();
  static std::string getDModel();
  static std::string getDeviceModel();
  static std::string getClientVersion();
  // The signed-in user's pin as the application keeps it; nothing until the
  // application links its keeper in (the library sits below it).
  static std::optional<std::string> getUserPin();
  static void setUserPinSource(std::function<std::optional<std::string>()> source);
  static std::string getSharedDeviceId();
  static std::string getResolution();
  // md5:withKey: — 32 lower-case hexadecimal digits.
  static std::string md5(std::string_view text, std::string_view key);
  static std::string machineName();
  // The machine field of the system identification, as `machineName` reports it.
  static std::string machineNameFromField(const char* field);
};

}  // namespace mirevo
