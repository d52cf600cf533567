/*
 * Keeps one process-wide table of up to 32 network interfaces, filled from the platform's
 * interface list. Callers empty it, fill names and IPv4 addresses with getIPAddresses, then add
 * link addresses with getHWAddresses, which matches entries by name; the table ends at the first
 * entry whose address value is 0.
 */
#include "Classes/App/SystemInfoManager.h"

#include <arpa/inet.h>

#include "platform/sys/Log.h"
#include "platform/sys/Singleton.h"

namespace mirevo {
namespace {

// A function-local static: one table for the whole process, built on first use.
InterfaceTable& table() {
  static InterfaceTable entries;
  return entries;
}

size_t filledEntries() {
  size_t count = 0;
  while (count < kInterfaceTableSize && table()[count].addressValue != 0) ++count;
  return count;
}

}  // namespace

const InterfaceTable& interfaceTable() { return table(); }

void initAddresses() { table().fill({}); }

void freeAddresses() { initAddresses(); }

void getIPAddresses() {
  // Hardware addresses are left alone here; getHWAddresses clears and refills them.
  for (auto& entry : table()) {
    entry.name.clear();
    entry.address.clear();
    entry.addressValue = 0;
  }
  size_t next = 0;
  std::string lastName;
  for (const auto& record : sys::DeviceInfo::current().interfaces()) {
    if (next == kInterfaceTableSize) break;
    in_addr value{};
    // A record without parsable IPv4 text is skipped without touching lastName.
    if (record.ipv4.empty() || ::inet_pton(AF_INET, record.ipv4.c_str(), &value) != 1) continue;
    // "en0:1" becomes "en0"; a name without a colon stays whole.
    const std::string name = record.name.substr(0, record.name.find(':'));
    // Compared only with the previous record that had an address: a down "en0" still sets lastName
    // and so blocks a following "en0:1".
    if (name == lastName) continue;
    lastName = name;
    if (!record.up) continue;
    auto& entry = table()[next++];
    entry.name = name;
    entry.address = record.ipv4;
    entry.addressValue = value.s_addr;
  }
}

void getHWAddresses() {
  for (auto& entry : table()) entry.hardwareAddress.clear();
  for (const auto& record : sys::DeviceInfo::current().interfaces()) {
    if (record.hardwareAddress.empty()) continue;
    const std::string name = record.name.substr(0, record.name.find(':'));
    for (auto& entry : table()) {
      // The first entry with this name and no link address yet takes it, so repeated names fill in
      // list order.
      if (entry.name == name && entry.hardwareAddress.empty()) {
        entry.hardwareAddress = record.hardwareAddress;
        break;
      }
    }
  }
}

SystemInfoManager& SystemInfoManager::sharedManager() {
  return sys::Singleton<SystemInfoManager>::get();
}

std::optional<std::string> SystemInfoManager::deviceIPAdress() {
  initAddresses();
  getIPAddresses();
  getHWAddresses();
  // Needs at least two filled entries and returns the second one; the table stays filled
  // afterwards.
  if (filledEntries() < 2) return std::nullopt;
  return table()[1].address;
}

Json SystemInfoManager::deviceAddresses() {
  initAddresses();
  getIPAddresses();
  getHWAddresses();
  Json list = Json::array();
  // The loopback entry is skipped by exact text, but it still counts toward filledEntries.
  for (size_t i = 0; i < filledEntries(); ++i) {
    const auto& entry = table()[i];
    if (entry.address == "127.0.0.1") continue;
    Json item = Json::object();
    if (!entry.name.empty()) item["if_name"] = entry.name;
    if (!entry.address.empty()) item["ip_address"] = entry.address;
    if (!entry.hardwareAddress.empty()) item["hw_address"] = entry.hardwareAddress;
    list.push_back(std::move(item));
  }
  // Empties the table again after reading it.
  freeAddresses();
  return list;
}

std::optional<std::string> SystemInfoManager::devicePhysicalMemory() {
  const auto bytes = sys::DeviceInfo::current().physicalMemory();
  if (!bytes) {
    sys::Log::error("SystemInfoManager", "getting physical memory failed");
    return std::nullopt;
  }
  if (*bytes == 0) return std::nullopt;
  // Integer division by 1048576 (2^20): 3,000,000,000 bytes gives "2861MB".
  return std::to_string(*bytes / 1048576) + "MB";
}

std::string SystemInfoManager::deviceMachineArchitecture() {
  return sys::DeviceInfo::current().machineArchitecture();
}

}  // namespace mirevo
