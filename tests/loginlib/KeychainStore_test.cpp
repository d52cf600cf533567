/*
 * Checks how the keychain store writes and reads the login account, password, PIN, A2 ticket and
 * its times, the GUID and the token items. It also checks how the keychain helper judges the
 * ticket's age. The item function reads the raw stored text, so tests can check the stored format
 * as well as what the getters decode from it. The TicketAge fixture aligns the main run loop's
 * clock to a whole second before saving a ticket. It then advances that clock to cross the refresh
 * and expiry limits.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "loginlib/VQLoginKeychainHelper.h"
#include "loginlib/VQLoginKeychainStore.h"
#include "platform/sys/Keychain.h"
#include "platform/sys/RunLoop.h"
#include "tests/loginlib/LoginTestSupport.h"

namespace mirevo {
namespace {

using testing::bytesOf;

// Returns the raw text of an item under the login service, without the store's decoding.
std::optional<std::string> item(const char* account) {
  return sys::Keychain::shared().password(VQLoginKeychainStore::kLoginService, account);
}

// Returns the main run loop's wall clock, which TicketAge advances.
sys::WallTime now() { return sys::RunLoop::main().wallNow(); }

TEST(VQLoginKeychainStore, SaveWritesOnlyTheValuesThatQualify) {
  VQLoginKeychainStore::saveAccount("alice", "pw1", "pin-a", bytesOf({0xA2, 0xFF, 0x00, 0x80}), now(), 86400, 3600);
  // Empty strings, no time and zero intervals do not overwrite earlier values; only the new A2
  // replaces the old one.
  VQLoginKeychainStore::saveAccount("", "", "", bytesOf({0x01}), std::nullopt, 0, 0);

  EXPECT_EQ(VQLoginKeychainStore::getAccount(), "alice");
  EXPECT_EQ(VQLoginKeychainStore::getPassword(), "pw1");
  EXPECT_EQ(VQLoginKeychainStore::getPIN(), "pin-a");
  EXPECT_EQ(VQLoginKeychainStore::getA2(), bytesOf({0x01}));
  EXPECT_EQ(VQLoginKeychainStore::getA2ExpiredInterval(), 86400);
  EXPECT_EQ(VQLoginKeychainStore::getA2RefreshInterval(), 3600);
  // The interval is stored as decimal text.
  EXPECT_EQ(item("VQLoginA2ExpiredTime"), "86400");
}

TEST(VQLoginKeychainStore, TicketBytesAboveOneTwentySevenSurviveAsUrlSafeBase64) {
  const VQLoginBytes a2 = bytesOf({0xFB, 0xFF, 0xFE, 0x7F, 0x00, 0xC3});
  VQLoginKeychainStore::saveAccount("", "", "", a2, std::nullopt, 0, 0);
  // Six bytes make eight characters, with '-' and '_' in place of '+' and '/'.
  EXPECT_EQ(item("VQLoginA2"), "-__-fwDD");
  EXPECT_EQ(VQLoginKeychainStore::getA2(), a2);
}

TEST(VQLoginKeychainStore, CreationTimeIsStoredAsUtcEpochSecondsTruncated) {
  const sys::WallTime created = std::chrono::system_clock::from_time_t(1425258307) + std::chrono::milliseconds(700);
  // The 700 ms are dropped; the item holds epoch seconds.
  VQLoginKeychainStore::saveAccount("", "", "", {}, created, 0, 0);
  EXPECT_EQ(item("VQLoginA2CreateTime"), "1425258307");
  // The time zone in force when reading changes nothing.
  setenv("TZ", "PST8PDT", 1);
  tzset();
  EXPECT_EQ(VQLoginKeychainStore::getA2CreateTime(), std::chrono::system_clock::from_time_t(1425258307));
  unsetenv("TZ");
  tzset();
}

TEST(VQLoginKeychainStore, ReadsTheLocalDateTextOfEarlierVersions) {
  setenv("TZ", "CST-8", 1);
  tzset();
  // Older items hold local date text, read in the zone in force when reading. Under CST-8 this
  // text is the same instant as the seconds above.
  sys::Keychain::shared().setPassword(VQLoginKeychainStore::kLoginService, "VQLoginA2CreateTime", "2015-03-02 09:05:07");
  EXPECT_EQ(VQLoginKeychainStore::getA2CreateTime(), std::chrono::system_clock::from_time_t(1425258307));
  sys::Keychain::shared().setPassword(VQLoginKeychainStore::kLoginService, "VQLoginA2CreateTime", "garbage");
  // Text in neither form reads as no time.
  EXPECT_EQ(VQLoginKeychainStore::getA2CreateTime(), std::nullopt);
  unsetenv("TZ");
  tzset();
}

TEST(VQLoginKeychainStore, RemovalsKeepTheAccountOrEverything) {
  VQLoginKeychainStore::saveAccount("alice", "pw1", "pin-a", bytesOf({1}), now(), 10, 5);
  // Only the account survives; the password, A2 and intervals are cleared.
  EXPECT_TRUE(VQLoginKeychainStore::removeAllButAccount());
  VQLoginKeychainHelper afterLogout;
  EXPECT_TRUE(afterLogout.existUser());
  EXPECT_FALSE(afterLogout.existA2());
  EXPECT_EQ(VQLoginKeychainStore::getPassword(), std::nullopt);
  EXPECT_EQ(VQLoginKeychainStore::getA2RefreshInterval(), 0);

  EXPECT_TRUE(VQLoginKeychainStore::removeAll());
  EXPECT_FALSE(VQLoginKeychainHelper().existUser());
  // With the account already gone, removeAccount reports false.
  EXPECT_FALSE(VQLoginKeychainStore::removeAccount());
}

TEST(VQLoginKeychainStore, GuidIsMadeOnceAndKept) {
  const std::string first = VQLoginKeychainStore::getGUID();
  // The GUID is 32 upper-case hex characters, made on first use and then read back unchanged.
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(VQLoginKeychainStore::getGUID(), first);
  EXPECT_EQ(sys::Keychain::shared().password(VQLoginKeychainStore::kGUIDService, "VQLoginGUID"), first);
  VQLoginKeychainStore::removeAll();
  // The GUID lives under its own service, so removeAll leaves it.
  EXPECT_EQ(VQLoginKeychainHelper::guid(), first);
}

TEST(VQLoginKeychainStore, TokenItemsHaveTheirOwnService) {
  // The empty scope is read back as nullopt.
  VQLoginKeychainStore::saveAccessToken("at", 7200, "rt", "oid", "");
  EXPECT_EQ(VQLoginKeychainStore::getAccessToken(), "at");
  EXPECT_EQ(VQLoginKeychainStore::getExpireTime(), 7200);
  EXPECT_EQ(VQLoginKeychainStore::getScope(), std::nullopt);
  VQLoginKeychainStore::removeAll();
  // removeAll leaves the open ID; removeAllWX clears the refresh token.
  EXPECT_EQ(VQLoginKeychainStore::getOpenID(), "oid");
  VQLoginKeychainStore::removeAllWX();
  EXPECT_EQ(VQLoginKeychainStore::getRefreshToken(), std::nullopt);
}

class TicketAge : public ::testing::Test {
 protected:
  void SetUp() override {
    // Start on a whole second: the stored creation time keeps whole seconds only.
    const auto sinceSecond = now().time_since_epoch() % std::chrono::seconds(1);
    // For example, 0.25 s past a second advances the clock 0.75 s, so the saved creation time
    // loses nothing when truncated.
    if (sinceSecond.count() != 0) age(1 - std::chrono::duration<double>(sinceSecond).count());
    ASSERT_EQ(now().time_since_epoch() % std::chrono::seconds(1), std::chrono::seconds(0));
    VQLoginKeychainStore::saveAccount("alice", "pw", "pin", bytesOf({1, 2}), now(), 86400, 3600);
  }
  static void age(double seconds) { sys::RunLoop::main().advance(sys::Seconds(seconds)); }
};

TEST_F(TicketAge, RefreshAndExpiryAreStrictlyLaterThanTheirIntervals) {
  // At exactly 3600 s no refresh is due; one second more and it is.
  age(3600);
  EXPECT_FALSE(VQLoginKeychainHelper().a2NeedRefresh());
  age(1);
  EXPECT_TRUE(VQLoginKeychainHelper().a2NeedRefresh());
  EXPECT_FALSE(VQLoginKeychainHelper().a2Expired());
  // This brings the age to exactly 86400 s, which is still not expired; 86401 s is.
  age(86400 - 3601);
  EXPECT_FALSE(VQLoginKeychainHelper().a2Expired());
  age(1);
  EXPECT_TRUE(VQLoginKeychainHelper().a2Expired());
}

TEST_F(TicketAge, AnUnreadableCreationTimeCountsAsExpired) {
  sys::Keychain::shared().setPassword(VQLoginKeychainStore::kLoginService, "VQLoginA2CreateTime", "not a date");
  VQLoginKeychainHelper helper;
  // An unreadable creation time makes the ticket both expired and due for refresh.
  EXPECT_TRUE(helper.a2Expired());
  EXPECT_TRUE(helper.a2NeedRefresh());
  // A helper built from nullopt reports no user and no expired ticket.
  EXPECT_FALSE(VQLoginKeychainHelper(std::nullopt).existUser());
  EXPECT_FALSE(VQLoginKeychainHelper(std::nullopt).a2Expired());
}

TEST_F(TicketAge, SnapshotAndTicketAreReadOnce) {
  VQLoginKeychainHelper helper;
  // The helper read the keychain when it was built, so clearing the keychain now changes neither
  // the user nor the ticket it reports.
  VQLoginKeychainStore::removeAll();
  const VQLoginTGTInfo ticket = helper.getTGTInfo();
  EXPECT_TRUE(helper.existUser());
  EXPECT_EQ(ticket.pin, "pin");
  EXPECT_EQ(ticket.a2, bytesOf({1, 2}));
  EXPECT_EQ(ticket.a2ExpiredInterval, 86400);
  EXPECT_EQ(ticket.a2RefreshInterval, 3600);
}

}  // namespace
}  // namespace mirevo
