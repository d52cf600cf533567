/*
 * Answers device questions for a phone-shaped device: fixed names, settings with phone defaults,
 * identifiers stored in user defaults or the keychain, and facts read from the host (interfaces,
 * memory, architecture). `current()` hands out either a never-freed default object or a test
 * replacement held in a shared, mutex-guarded record. Replaced objects are parked in that record
 * until a registered singleton reset drops them all. The SCREEN setting is parsed lazily and
 * cached per text under its own mutex. Identifiers are generated on first request and stored, so
 * later requests read them back.
 */
#include "platform/sys/DeviceInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/sys/Keychain.h"
#include "platform/sys/Log.h"
#include "platform/sys/Settings.h"
#include "platform/sys/Uuid.h"
#include "platform/sys/Singleton.h"
#include "platform/sys/UserDefaults.h"

namespace mirevo::sys {
namespace {

// Settings by name, each with the default it falls back to; the getters read them on each call,
// and only SCREEN's parse is cached.
const Setting kSystemVersion{"SYSTEM_VERSION", "7.0"};
const Setting kMachineName{"MACHINE_NAME", "iPhone6,2"};
const Setting kLocale{"LOCALE", "zh_CN"};
const Setting kScreen{"SCREEN", "320x568@2"};
const Setting kAdvertisingId{"ADVERTISING_ID", "00000000-0000-0000-0000-000000000000"};
const Setting kAdvertisingTracking{"ADVERTISING_TRACKING", "0"};

// The Wi-Fi interface of the phone the device stands for, and the hardware
// address phones give out for it instead of the real one.
constexpr const char* kWifiInterface = "en0";
constexpr const char* kGivenOutHardwareAddress = "02:00:00:00:00:00";
constexpr const char* kVendorIdKey = "sys.identifierForVendor";
constexpr const char* kDeviceIdService = "mirevo.sys.device";
constexpr const char* kDeviceIdAccount = "persistentDeviceId";

// Shared record behind `current()`: `replacement` is the test object in use, or null for the
// default. `resetRegistered` keeps the reset hook from being registered more than once between
// resets.
struct CurrentInfo {
  std::mutex mutex;
  std::shared_ptr<DeviceInfo> replacement;
  // Replaced objects stay alive until the next reset, since callers may still
  // hold the reference `current()` gave them.
  std::vector<std::shared_ptr<DeviceInfo>> retired;
  bool resetRegistered = false;
};

CurrentInfo& currentInfo() {
  static auto* info = new CurrentInfo();  // threads may still ask at exit
  return *info;
}

// Serialises identifierForVendor's read-then-create, so two threads cannot each store a different
// new id.
std::mutex& identifierMutex() {
  static std::mutex m;
  return m;
}

// Formats bytes as upper-case hex pairs joined by colons, e.g. {0xAB, 0x01} gives "AB:01"; `part`
// holds at most ":XX" and its terminator.
std::string hardwareText(const unsigned char* bytes, size_t length) {
  std::string out;
  char part[4];
  for (size_t i = 0; i < length; ++i) {
    std::snprintf(part, sizeof part, i == 0 ? "%02X" : ":%02X", bytes[i]);
    out += part;
  }
  return out;
}

}  // namespace

DeviceInfo& DeviceInfo::current() {
  // Never freed, so the reference returned stays valid for the whole process.
  static auto* defaultInfo = new DeviceInfo();
  auto& c = currentInfo();
  std::lock_guard lock(c.mutex);
  return c.replacement ? *c.replacement : *defaultInfo;
}

void DeviceInfo::setCurrentForTesting(std::shared_ptr<DeviceInfo> info) {
  auto& c = currentInfo();
  std::lock_guard lock(c.mutex);
  // The old replacement is retired rather than destroyed, since callers may still hold the
  // reference `current()` gave them.
  if (c.replacement) c.retired.push_back(std::move(c.replacement));
  c.replacement = std::move(info);
  if (c.resetRegistered) return;
  c.resetRegistered = true;
  // The hook clears the replacement and every retired object; they are moved into `dropped` so
  // their destructors run after the lock is released.
  registerSingletonReset([] {
    auto& r = currentInfo();
    std::vector<std::shared_ptr<DeviceInfo>> dropped;
    {
      std::lock_guard inner(r.mutex);
      if (r.replacement) dropped.push_back(std::move(r.replacement));
      dropped.insert(dropped.end(), r.retired.begin(), r.retired.end());
      r.retired.clear();
      r.resetRegistered = false;
    }
  });
}

std::string DeviceInfo::systemName() const { return "iOS"; }
std::string DeviceInfo::systemVersion() const { return kSystemVersion.value(); }
std::string DeviceInfo::model() const { return "iPhone"; }
std::string DeviceInfo::machineName() const { return kMachineName.value(); }
std::string DeviceInfo::localeIdentifier() const { return kLocale.value(); }

ScreenInfo DeviceInfo::screen() const {
  std::string text = kScreen.value();
  std::lock_guard lock(screenMutex_);
  // Only a changed setting text is parsed again, so a bad value is logged once per change, not on
  // every call.
  if (parsedScreen_ && parsedScreen_->text == text) return parsedScreen_->info;
  ScreenInfo s;
  char rest = 0;
  // "320x568@2"; a missing "@scale" means scale 1.
  const int n = std::sscanf(text.c_str(), "%lfx%lf@%lf%c", &s.width, &s.height, &s.scale, &rest);
  // `n` counts the fields read: "320x568" gives 2 and scale 1, "320x568@2" gives 3, and trailing
  // text such as "320x568@2x" fills `rest`, giving 4, which is rejected.
  if (n == 2) s.scale = 1;
  if ((n != 2 && n != 3) || !(s.width > 0) || !(s.height > 0) || !(s.scale > 0)) {
    Log::error("DeviceInfo", "setting SCREEN \"" + text + "\" is not WIDTHxHEIGHT@SCALE; using 320x568@2");
    // A failed scan may leave fields half-written, so the whole struct goes back to its defaults;
    // the bad text is still cached with that result.
    s = ScreenInfo{};
  }
  parsedScreen_ = ParsedScreen{std::move(text), s};
  return s;
}

std::string DeviceInfo::identifierForVendor() const {
  auto& defaults = UserDefaults::standardUserDefaults();
  std::lock_guard lock(identifierMutex());
  // A stored empty string counts as missing and is replaced by a new id.
  if (auto id = defaults.stringForKey(kVendorIdKey); id && !id->empty()) return *id;
  std::string id = newUuidText();
  defaults.setString(kVendorIdKey, id);
  return id;
}

std::string DeviceInfo::persistentDeviceId() const {
  auto& keychain = Keychain::shared();
  if (auto id = keychain.password(kDeviceIdService, kDeviceIdAccount); id && !id->empty()) return *id;
  const std::string fresh = newUuidText();
  // Whoever adds first wins; a second caller reads the winner's id back.
  const auto status = keychain.addPassword(kDeviceIdService, kDeviceIdAccount, fresh);
  if (status == KeychainStatus::DuplicateItem) {
    if (auto id = keychain.password(kDeviceIdService, kDeviceIdAccount); id && !id->empty()) return *id;
    // The add reported a duplicate, yet no usable id can be read back, so the fresh id is written
    // over it and returned.
    keychain.setPassword(kDeviceIdService, kDeviceIdAccount, fresh);
  } else if (status != KeychainStatus::Success) {
    // On any other failure the fresh id is still returned, but it is not stored.
    Log::error("DeviceInfo", "cannot keep the device id; it will change on the next launch");
  }
  return fresh;
}

std::vector<NetworkInterface> DeviceInfo::interfaces() const {
  std::vector<NetworkInterface> list;
  // Finds or appends the entry for an interface name with any alias suffix removed, so "eth0:1"
  // and "eth0" share one entry; a null name maps to "".
  auto entryFor = [&list](const char* label) -> NetworkInterface& {
    std::string name(label ? label : "");
    if (auto colon = name.find(':'); colon != std::string::npos) name.resize(colon);
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; });
    if (it != list.end()) return *it;
    list.push_back({name, {}, {}, false, false});
    return list.back();
  };
  ifaddrs* all = nullptr;
  if (::getifaddrs(&all) != 0) {
    Log::error("DeviceInfo", "getifaddrs failed");
    // On failure the loop is skipped, but the en0 entry is still added below.
    all = nullptr;
  }
  for (const ifaddrs* a = all; a; a = a->ifa_next) {
    NetworkInterface& entry = entryFor(a->ifa_name);
    // Flags are ORed over every record of the same name, so a single up record marks the interface
    // up.
    entry.up = entry.up || (a->ifa_flags & IFF_UP) != 0;
    entry.loopback = entry.loopback || (a->ifa_flags & IFF_LOOPBACK) != 0;
    if (!a->ifa_addr) continue;
    // Only the first IPv4 address and the first six-byte link-layer address of a name are kept;
    // other families are ignored.
    if (a->ifa_addr->sa_family == AF_INET && entry.ipv4.empty()) {
      char text[INET_ADDRSTRLEN] = {};
      const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
      if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) entry.ipv4 = text;
    } else if (a->ifa_addr->sa_family == AF_PACKET && entry.hardwareAddress.empty()) {
      const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
      if (ll->sll_halen == 6) entry.hardwareAddress = hardwareText(ll->sll_addr, ll->sll_halen);
    }
  }
  if (all) ::freeifaddrs(all);
  // Runs after the scan, so en0 always carries the given-out address: an existing en0 entry has
  // its real address overwritten, otherwise a new down entry with no IPv4 is appended.
  entryFor(kWifiInterface).hardwareAddress = kGivenOutHardwareAddress;
  return list;
}

std::string DeviceInfo::advertisingIdentifier() const { return kAdvertisingId.value(); }

bool DeviceInfo::advertisingTrackingEnabled() const {
  return Settings::flag(kAdvertisingTracking.name(), false);
}

bool DeviceInfo::cameraAvailable() const { return false; }

std::optional<uint64_t> DeviceInfo::physicalMemory() const {
  // sysconf gives -1 when a value is unknown; e.g. 4194304 pages of 4096 bytes give 17179869184
  // bytes.
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return std::nullopt;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

std::string DeviceInfo::machineArchitecture() const {
  utsname name{};
  if (::uname(&name) != 0) return {};
  return name.machine;
}

}  // namespace mirevo::sys
