#include "Classes/App/SystemInfoManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevo {
namespace {

// A device whose interface list and memory a test chooses.
class FakeInterfaces : public sys::DeviceInfo {
 public:
  std::vector<sys::NetworkInterface> list;
  std::optional<uint64_t> memory;
  std::vector<sys::NetworkInterface> interfaces() const override { return list; }
  std::optional<uint64_t> physicalMemory() const override { return memory; }
};

class SystemInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { sys::DeviceInfo::setCurrentForTesting(device); }
  void TearDown() override { sys::DeviceInfo::setCurrentForTesting(nullptr); }
  std::shared_ptr<FakeInterfaces> device = std::make_shared<FakeInterfaces>();
};

TEST_F(SystemInfoTest, TheTableKeepsTheSystemsOrderAndRules) {
  device->list = {
      {"lo", "127.0.0.1", "", true, true},
      {"en0", "192.168.1.20", "AA:BB:CC:00:11:22", true, false},
      {"en0:1", "192.168.1.21", "", true, false},       // an alias right after its interface
      {"pdp_ip0", "10.0.0.8", "", false, false},        // not up
      {"pdp_ip0", "10.0.0.9", "", true, false},         // repeats the name before: passed over
      {"awdl0", "", "02:00:00:00:00:01", true, false},  // no IPv4 address
      {"en1", "172.16.0.2", "", true, false},
  };
  initAddresses();
  getIPAddresses();
  getHWAddresses();
  const auto& table = interfaceTable();
  ASSERT_EQ(table[0].name, "lo");
  EXPECT_EQ(table[1].name, "en0");
  EXPECT_EQ(table[1].address, "192.168.1.20");
  EXPECT_EQ(table[1].hardwareAddress, "AA:BB:CC:00:11:22");
  EXPECT_EQ(table[1].addressValue,
            0x1401A8C0u);  // network byte order, read on a little-endian machine
  EXPECT_EQ(table[2].name, "en1");
  EXPECT_EQ(table[3].addressValue, 0u);
  EXPECT_EQ(SystemInfoManager::sharedManager().deviceIPAdress(), "192.168.1.20");
  EXPECT_EQ(SystemInfoManager::sharedManager().deviceIPAdress(), "192.168.1.20");
  EXPECT_EQ(SystemInfoManager::sharedManager().deviceAddresses(),
            Json::parse(
                R"([{"if_name":"en0","ip_address":"192.168.1.20","hw_address":"AA:BB:CC:00:11:22"},
                            {"if_name":"en1","ip_address":"172.16.0.2"}])"));
  EXPECT_EQ(interfaceTable()[0].addressValue, 0u) << "the list call empties the table after it";
}

TEST_F(SystemInfoTest, NoSecondInterfaceNoAddressAndAtMost32Entries) {
  device->list = {{"lo", "127.0.0.1", "", true, true}};
  EXPECT_EQ(SystemInfoManager::sharedManager().deviceIPAdress(), std::nullopt);
  device->list.clear();
  for (int i = 0; i < 40; ++i)
    device->list.push_back(
        {"en" + std::to_string(i), "10.0.1." + std::to_string(i + 1), "", true, false});
  initAddresses();
  getIPAddresses();
  EXPECT_EQ(interfaceTable()[31].name, "en31");
  EXPECT_EQ(SystemInfoManager::sharedManager().deviceAddresses().size(), 32u);
}

TEST_F(SystemInfoTest, PhysicalMemoryInWholeMegabytes) {
  struct Case {
    std::optional<uint64_t> bytes;
    std::optional<std::string> text;
  };
  for (const auto& c : {Case{2ull << 30, "2048MB"}, Case{(2ull << 30) - 1, "2047MB"},
                        Case{0, std::nullopt}, Case{std::nullopt, std::nullopt}}) {
    device->memory = c.bytes;
    EXPECT_EQ(SystemInfoManager::sharedManager().devicePhysicalMemory(), c.text);
  }
  EXPECT_FALSE(SystemInfoManager::sharedManager().deviceMachineArchitecture().empty());
}

}  // namespace
}  // namespace mirevo
