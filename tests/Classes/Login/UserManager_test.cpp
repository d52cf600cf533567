#include "Classes/Login/UserManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "Classes/Address/AddressManager.h"
#include "loginlib/VQLoginKeychainStore.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/UserDefaults.h"
#include "platform/ui/Screen.h"
#include "tests/gateway/LoginServer.h"

namespace mirevo {
namespace {

using namespace std::chrono_literals;

// A stored login as an earlier run of the application left it.
struct StoredLogin {
  const char* name;
  bool user;
  bool ticket;
  int ageSeconds;  // of the ticket; refresh after 3600, expiry after 86400
  bool loggedIn;
  bool renewed;
};

class UserManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::main().setForTesting({320, 568}, 2);
    server.useAsLoginServer();
    // Not the first run after installation, which would forget the login.
    sys::UserDefaults::standardUserDefaults().setString("VQLoginFirstRun", "VQLogin1strun");
  }
  static void store(const StoredLogin& login) {
    if (!login.user) return;
    const VQLoginBytes a2 = login.ticket ? VQLoginBytes{'A', '2'} : VQLoginBytes{};
    VQLoginKeychainStore::saveAccount(
        "alice", "s3cret", "pin_alice", a2,
        sys::RunLoop::main().wallNow() - std::chrono::seconds(login.ageSeconds), 86400, 3600);
  }
  testing::LoginServer server;
};

TEST_F(UserManagerTest, DescribesTheApplicationOnceToTheLoginLibrary) {
  AddressManager::sharedAddressManager().address = "北京市朝阳区";
  auto& user = UserManager::sharedUserManager();
  const auto& info = user.customInfo();
  EXPECT_EQ(info.appID, 121);
  EXPECT_EQ(info.clientType, "apple");
  EXPECT_EQ(info.clientOSVersion, "7.0");
  EXPECT_EQ(info.appClientVer, "1.0.0");
  EXPECT_EQ(info.screen, "640*1136");
  EXPECT_EQ(info.appName, "Mirevo");
  EXPECT_EQ(info.area, "北京市朝阳区");
  EXPECT_EQ(info.uuid.size(), 32u);
  EXPECT_EQ(info.uuid.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_FALSE(user.loginService()->isDevelop());
  EXPECT_EQ(user.deviceToken, "");
}

class LaunchCheckTest : public UserManagerTest,
                        public ::testing::WithParamInterface<StoredLogin> {};

TEST_P(LaunchCheckTest, AcceptsAStoredTicketThatHasNotExpired) {
  const StoredLogin& c = GetParam();
  store(c);
  auto& user = UserManager::sharedUserManager();
  EXPECT_EQ(user.checkSdkAutoLogin(), c.loggedIn);
  EXPECT_EQ(user.isLogged, c.loggedIn);
  // A ticket sent for renewal leaves the user unnamed until the renewal's login.
  EXPECT_EQ(user.userName, c.loggedIn && !c.renewed ? "pin_alice" : "");
  if (c.renewed) {
    ASSERT_TRUE(server.waitForMessages(testing::LoginServer::kLoginPath, 1));
    const auto renewal = server.messages(testing::LoginServer::kLoginPath).front();
    EXPECT_EQ(renewal.serviceType(), 50);
    EXPECT_EQ(renewal.pin(), "pin_alice");
  } else {
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(server.messages(testing::LoginServer::kLoginPath).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    StoredLogins, LaunchCheckTest,
    ::testing::Values(StoredLogin{"NothingStored", false, false, 0, false, false},
                      StoredLogin{"UserWithoutTicket", true, false, 10, false, false},
                      StoredLogin{"ExpiredTicket", true, true, 90000, false, false},
                      StoredLogin{"FreshTicket", true, true, 10, true, false},
                      StoredLogin{"TicketDueForRenewal", true, true, 4000, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mirevo
