/*
 * Checks small helpers of the login library: packing a version string into 32 bits, local date
 * text, and IPv4 text and integers. It also covers a guard against repeated taps, timed by the
 * main run loop's clock, as well as hex digests and AES with Base64 output. The date test sets TZ
 * and unsets it afterwards, so the other tests keep the default zone.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "loginlib/VQLoginCryptHelper.h"
#include "loginlib/VQLoginCustomInfoHelper.h"
#include "platform/sys/RunLoop.h"

namespace mirevo {
namespace {

// Packs four bytes with b0 lowest, so expected values are written in byte order.
uint32_t bytesLeastFirst(int b0, int b1, int b2, int b3) {
  return static_cast<uint32_t>(b0) | static_cast<uint32_t>(b1) << 8 | static_cast<uint32_t>(b2) << 16 |
         static_cast<uint32_t>(b3) << 24;
}

TEST(VQLoginCustomInfoHelper, VersionRulePacksPartsIntoTheTopBytes) {
  // Parts fill the top bytes, with the last part highest: "8.1" puts 8 in byte 2 and 1 in byte 3.
  // More than four parts give 0, a part that is not a number counts as 0, and a leading space is
  // accepted.
  const std::vector<std::pair<const char*, uint32_t>> cases = {
      {"8.1.2", bytesLeastFirst(0, 8, 1, 2)}, {"8.1", bytesLeastFirst(0, 0, 8, 1)},
      {"9", bytesLeastFirst(0, 0, 0, 9)},     {"1.2.3.4", bytesLeastFirst(1, 2, 3, 4)},
      {"1.2.3.4.5", 0},                       {"", 0},
      {"8.x.2", bytesLeastFirst(0, 8, 0, 2)}, {" 7.0", bytesLeastFirst(0, 0, 7, 0)},
      {"1.256", (1u << 16) | (256u << 24)},  // no masking: 256 overlaps the next byte (and leaves 32 bits)
  };
  for (auto [text, expected] : cases) {
    EXPECT_EQ(VQLoginCustomInfoHelper::getIntFromString(text, "."), expected) << text;
  }
}

TEST(VQLoginCustomInfoHelper, DateTextIsLocalWholeSecondsAndReadsBack) {
  // In POSIX TZ syntax CST-8 is eight hours ahead of UTC.
  setenv("TZ", "CST-8", 1);
  tzset();
  const sys::WallTime instant = std::chrono::system_clock::from_time_t(1425258307) + std::chrono::milliseconds(900);
  // The 900 ms are dropped, not rounded, so the text ends in 07.
  EXPECT_EQ(VQLoginCustomInfoHelper::stringFromDate(instant), "2015-03-02 09:05:07");
  EXPECT_EQ(VQLoginCustomInfoHelper::dateFromString("2015-03-02 09:05:07"),
            std::chrono::system_clock::from_time_t(1425258307));
  EXPECT_EQ(VQLoginCustomInfoHelper::stringFromDate(std::nullopt), std::nullopt);
  for (const char* bad : {"", "2015-03-02", "2015-03-02 09:05:07 extra", "yesterday"}) {
    EXPECT_EQ(VQLoginCustomInfoHelper::dateFromString(bad), std::nullopt) << bad;
  }
  unsetenv("TZ");
  tzset();
}

TEST(VQLoginCustomInfoHelper, IPv4AddressesKeepNetworkByteOrderInMemory) {
  // The first octet sits in the lowest byte and the last in bits 24 to 31.
  const uint64_t address = VQLoginCustomInfoHelper::getIntFromIP4("1.2.3.4");
  EXPECT_EQ(address & 0xFF, 1u);
  EXPECT_EQ((address >> 24) & 0xFF, 4u);
  EXPECT_EQ(VQLoginCustomInfoHelper::getIP4FromInt(address), "1.2.3.4");
  EXPECT_EQ(VQLoginCustomInfoHelper::getIntFromIP4(""), 0u);
  // An octet above 255 makes the whole result 0, as empty text does.
  EXPECT_EQ(VQLoginCustomInfoHelper::getIntFromIP4("1.2.3.400"), 0u);
}

TEST(VQLoginCustomInfoHelper, TapGuardRefusesTapsWithinTheInterval) {
  auto& loop = sys::RunLoop::main();
  // A result of true means the tap was refused. The first tap is accepted and the one 300 ms later
  // is refused. A refused tap does not restart the interval, so the tap at 600 ms is accepted.
  EXPECT_FALSE(VQLoginCustomInfoHelper::fastClicked());
  loop.advance(sys::Seconds(0.3));
  EXPECT_TRUE(VQLoginCustomInfoHelper::fastClicked());
  loop.advance(sys::Seconds(0.3));  // 600 ms after the first accepted tap
  EXPECT_FALSE(VQLoginCustomInfoHelper::fastClicked());
  loop.advance(sys::Seconds(0.1));
  EXPECT_TRUE(VQLoginCustomInfoHelper::fastClicked(-1));  // a negative interval means 500 ms
  // This tap comes only 100 ms after the last accepted one: it is refused under 500 ms but
  // accepted under 50 ms.
  EXPECT_FALSE(VQLoginCustomInfoHelper::fastClicked(50));
}

TEST(VQLoginCryptHelper, DigestsAreLowerCaseHexOfUtf8Bytes) {
  EXPECT_EQ(VQLoginCryptHelper::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(VQLoginCryptHelper::sha1(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(VQLoginCryptHelper::sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(VQLoginCryptHelper::sha224("abc"), "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7");
  // 48 digest bytes give 96 hex digits.
  EXPECT_EQ(VQLoginCryptHelper::sha384("").size(), 96u);
  EXPECT_EQ(VQLoginCryptHelper::sha512("").substr(0, 16), "cf83e1357eefb8bd");
  EXPECT_EQ(VQLoginCryptHelper::md5("\xE4\xB8\xAD"), "aed1dfbc31703955e64806b799b67645");
}

TEST(VQLoginCryptHelper, AesRoundTripsAndFailsQuietlyWithTheWrongKey) {
  const auto cipher = VQLoginCryptHelper::AESEncrypt("登录 secret", "key-of-sixteen!!", "iv-of-sixteen!!!");
  ASSERT_TRUE(cipher);
  // The cipher text avoids '+', '/' and '=', as URL-safe unpadded Base64 would.
  EXPECT_EQ(cipher->find_first_of("+/="), std::string::npos);
  EXPECT_EQ(VQLoginCryptHelper::AESDecrypt(*cipher, "key-of-sixteen!!", "iv-of-sixteen!!!"), "登录 secret");
  // A wrong key, or empty input, gives nullopt rather than garbage text.
  EXPECT_EQ(VQLoginCryptHelper::AESDecrypt(*cipher, "another-key-----", "iv-of-sixteen!!!"), std::nullopt);
  EXPECT_EQ(VQLoginCryptHelper::AESDecrypt("", "k", "iv"), std::nullopt);

  // Without an IV a built-in one is used on both sides, so the two-argument calls round trip.
  const auto withBuiltInIv = VQLoginCryptHelper::AESEncrypt("text", "k");
  ASSERT_TRUE(withBuiltInIv);
  EXPECT_EQ(VQLoginCryptHelper::AESDecrypt(*withBuiltInIv, "k"), "text");
}

}  // namespace
}  // namespace mirevo
