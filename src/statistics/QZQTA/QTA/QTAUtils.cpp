/*
 * Gathers device and application facts for the statistics library: network kind, OS and model
 * strings, client version, device id, screen resolution, an MD5 digest and the machine name. Most
 * methods forward to a platform service on each call. The user pin comes from a callback the
 * application installs, held in a function-local static slot guarded by a mutex. JSON encoding
 * checks the value first, so scalars and non-finite floats give nothing instead of text.
 */
#include "statistics/QZQTA/QTA/QTAUtils.h"

#include <sys/utsname.h>

#include <cmath>
#include <mutex>

#include "Common/CommonUtilityTable.h"
#include "Common/codec/Digest.h"
#include "platform/sys/Bundle.h"
#include "platform/sys/DeviceInfo.h"
#include "platform/sys/Log.h"
#include "statistics/QZQTA/QTA/QTACheckNetwork.h"
#include "statistics/QZQTA/QTA/UIDeviceQTACategory.h"

namespace mirevo {
namespace {

// The platform's writer accepts only finite numbers.
bool allNumbersFinite(const Json& value) {
  // Other scalars pass. Arrays and objects are searched to any depth, so one non-finite float
  // anywhere rejects the whole value.
  if (value.is_number_float()) return std::isfinite(value.get<double>());
  if (value.is_structured()) {
    for (const auto& item : value) {
      if (!allNumbersFinite(item)) return false;
    }
  }
  return true;
}

}  // namespace

std::string QTAUtils::networkTypeForStatus(int32_t status) {
  switch (status) {
    case kQTAReachableViaWiFi: return "WIFI";
    case kQTAReachableVia4G: return "4G";
    case kQTAReachableVia3G: return "3G";
    case kQTAReachableVia2G: return "2G";
    // Any other status, including an unreachable network, gives the empty text.
    default: return {};
  }
}

std::string QTAUtils::getNetWorkType() {
  return networkTypeForStatus(QTACheckNetwork::sharedQTACheckNetwork().internetConnectionStatus());
}

std::optional<std::string> QTAUtils::stringFromJson(const Json& object) {
  if (!object.is_structured() || !allNumbersFinite(object)) return std::nullopt;
  try {
    // dump can still throw, for instance on a string that is not valid UTF-8. That is logged and
    // reported as nothing.
    return object.dump();
  } catch (const Json::exception& error) {
    sys::Log::error("QTA", std::string("Json encode error: ") + error.what());
    return std::nullopt;
  }
}

std::string QTAUtils::getOSVersion() { return sys::DeviceInfo::current().systemVersion(); }

std::string QTAUtils::getDModel() { return UIDeviceQTACategory::machine(); }

std::string QTAUtils::getDeviceModel() { return sys::DeviceInfo::current().model(); }

std::string QTAUtils::getClientVersion() {
  // Falls back to "1.0" when the bundle has no short version string.
  return sys::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleShortVersionString").value_or("1.0");
}

namespace {

struct UserPinSource {
  std::mutex mutex;
  std::function<std::optional<std::string>()> source;
};

UserPinSource& userPinSource() {
  // Built on first use, so the source can be set or read before any other static setup has run.
  static UserPinSource slot;
  return slot;
}

}  // namespace

void QTAUtils::setUserPinSource(std::function<std::optional<std::string>()> source) {
  auto& slot = userPinSource();
  std::lock_guard lock(slot.mutex);
  slot.source = std::move(source);
}

std::optional<std::string> QTAUtils::getUserPin() {
  std::function<std::optional<std::string>()> source;
  {
    auto& slot = userPinSource();
    std::lock_guard lock(slot.mutex);
    // The callback is copied under the lock and called after the lock is released, so a slow or
    // reentrant source does not hold the mutex.
    source = slot.source;
  }
  // Before any source is set, or after an empty function is set, the pin is nothing.
  return source ? source() : std::nullopt;
}

std::string QTAUtils::getSharedDeviceId() { return sys::DeviceInfo::current().persistentDeviceId(); }

std::string QTAUtils::getResolution() { return commonUtilityTable.screenResolutionText(); }

// Text and key are joined before hashing, so md5("ab", "c") equals md5("a", "bc").
std::string QTAUtils::md5(std::string_view text, std::string_view key) {
  // The joined text up to its first zero byte, as the platform's C string.
  return codec::hexString(codec::md5(codec::untilFirstNul(std::string(text) + std::string(key))),
                          codec::HexCase::Lower);
}

std::string QTAUtils::machineNameFromField(const char* field) {
  if (!field || !*field) return {};
  const std::string name = field;
  // These two values map to a fixed simulator label. Every other non-empty value passes through
  // unchanged.
  if (name == "x86_64" || name == "i386") return "iPhone Simultator";
  return name;
}

std::string QTAUtils::machineName() {
  utsname info{};
  // A failed uname gives the empty text, as does an empty machine field.
  if (uname(&info) != 0) return {};
  return machineNameFromField(info.machine);
}

}  // namespace mirevo
