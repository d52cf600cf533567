#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/DeviceInfo.h"
#include "platform/sys/Json.h"

namespace mirevo {

// One entry of the interface table; an address value of 0 marks it empty.
struct InterfaceEntry {
  std::string name;
  std::string address;
  uint32_t addressValue = 0;  // network byte order
  std::string hardwareAddress;
};

// The process-wide interface table: 32 entries filled from entry 0 without
// gaps; the first empty entry ends it. Not for two threads at once.
inline constexpr size_t kInterfaceTableSize = 32;
using InterfaceTable = std::array<InterfaceEntry, kInterfaceTableSize>;
const InterfaceTable& interfaceTable();

// Empties every entry.
void initAddresses();
void freeAddresses();
// Fills names and IPv4 addresses from the system's interface list: an alias
// suffix from ":" is cut, a name that repeats the record before is passed
// over, and an interface that is not up fills nothing.
void getIPAddresses();
// Gives each entry the link-level address of its interface.
void getHWAddresses();

// Facts about the device the operating system holds. Only the IPv4 address
// has a caller (the cart client's "ip").
class SystemInfoManager {
 public:
  static SystemInfoManager& sharedManager();

  // The address of the second interface the system lists; nothing with
  // fewer than two.
  std::optional<std::string> deviceIPAdress();
  // {"if_name", "ip_address", "hw_address"} per filled entry but 127.0.0.1,
  // each key only when the entry has that text.
  Json deviceAddresses();
  // "<n>MB", rounded down; nothing when unknown or 0.
  std::optional<std::string> devicePhysicalMemory();
  std::string deviceMachineArchitecture();
};

}  // namespace mirevo
