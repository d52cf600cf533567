/*
 * Checks the shared string, URL, hashing, logging, device and layout helpers against fixed cases.
 * Device answers come from a FakeDevice installed through sys::DeviceInfo, and log output is
 * caught by swapping the sys::Log sink for a lambda that appends to a local vector.
 */
#include <gtest/gtest.h>

#include "Common/CommonFunction.h"
#include "Common/CommonUtilityTable.h"
#include "Common/NSStringMD5.h"
#include "Common/NSStringURLEncoding.h"
#include "Common/NSURLQueryParser.h"
#include "Common/QHLog.h"
#include "Common/UIDeviceQZCategory.h"
#include "platform/sys/AppPaths.h"
#include "platform/sys/Log.h"
#include "tests/Common/FakeDevice.h"

namespace mirevo {
namespace {

TEST(NSStringURLEncoding, KeepsMarksThatTheQueryEscapingEscapes) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  // Marks such as ( ) ! ~ * ' stay as they are, while reserved delimiters and the UTF-8 bytes of
  // the Chinese text become upper-case %XX escapes.
  const Case cases[] = {
      {"a b&c", "a%20b%26c"},
      {"(x)", "(x)"},
      {"-_.!~*'()", "-_.!~*'()"},
      {";/?:@&=$+{}<>,", "%3B%2F%3F%3A%40%26%3D%24%2B%7B%7D%3C%3E%2C"},
      {"%#\"", "%25%23%22"},
      {"收银台", "%E6%94%B6%E9%93%B6%E5%8F%B0"},
  };
  for (const auto& c : cases) EXPECT_EQ(NSStringURLEncoding::urlEncodeString(c.text), c.encoded) << c.text;
}

TEST(NSStringMD5, UpperCaseTwinOfTheTablesDigest) {
  const std::string text = "{\"skuId\":\"1\"}SALT";
  // The digest from the common table serves as the reference; MD5String must give the same hex,
  // only upper-cased.
  const auto lower = commonUtilityTable.md5LowerHex(text);
  ASSERT_TRUE(lower);
  std::string upper = *lower;
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(NSStringMD5::MD5String(text), upper);
  EXPECT_EQ(NSStringMD5::MD5String(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(NSStringMD5::MD5String(std::string("abc\0x", 5)), "900150983CD24FB0D6963F7D28E17F72");
  // This escaping differs from NSStringURLEncoding: ' ! ( ) become %27 %21 %28 %29 while ~ stays,
  // and a curly apostrophe becomes its three UTF-8 bytes.
  EXPECT_EQ(NSStringMD5::urlEncoding("a'b!(c)~"), "a%27b%21%28c%29~");
  EXPECT_EQ(NSStringMD5::urlEncoding("’"), "%E2%80%99");
}

TEST(NSURLQueryParser, SplitsPiecesWithoutDecoding) {
  struct Case {
    const char* url;
    Json query;
  };
  // A piece without '=' such as c is dropped, a repeated key keeps its last value, the fragment is
  // cut off, percent escapes and '+' pass through undecoded, empty pieces between '&' add nothing,
  // and an empty key before '=' is kept.
  const Case cases[] = {
      {"https://pay.example/success?a=1&b=&c", Json{{"a", "1"}, {"b", ""}}},
      {"https://x.example/p?a=b=c&a=2", Json{{"a", "2"}}},
      {"https://x.example/p?q=%E5%8C%97+x#frag=1", Json{{"q", "%E5%8C%97+x"}}},
      {"https://x.example/p", Json::object()},
      {"https://x.example/p?", Json::object()},
      {"https://x.example/p?&&=v", Json{{"", "v"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(NSURLQueryParser::queryDictionary(c.url), c.query) << c.url;
}

TEST(QHLog, WritesNothing) {
  std::vector<std::string> lines;
  // Debug output is switched on, so an empty vector shows that QHLog::file itself writes nothing
  // rather than its level being filtered out.
  sys::Log::setSinkForTesting([&](sys::Log::Level, const std::string& line) { lines.push_back(line); });
  sys::Log::setDebugEnabledForTesting(true);
  QHLog::file(__FILE__, __func__, __LINE__, "sku %@", "1001");
  EXPECT_TRUE(lines.empty());
}

TEST(UIDeviceQZCategory, HardwareAddressOfEn0AsTwelveHexDigits) {
  auto device = testing::FakeDevice::install();
  // The FakeDevice's en0 address aa:bb:cc:dd:ee:ff comes back without colons and in upper case.
  EXPECT_EQ(UIDeviceQZCategory::machine(), "iPhone7,2");
  EXPECT_EQ(UIDeviceQZCategory::macaddress(), "AABBCCDDEEFF");

  std::vector<std::string> lines;
  sys::Log::setSinkForTesting([&](sys::Log::Level, const std::string& line) { lines.push_back(line); });
  // Each failure below gives nullopt and logs one line: first no en0 interface at all, then an en0
  // with no hardware address.
  device->nics = {{"en1", "", "aa:bb:cc:dd:ee:ff", true, false}};
  EXPECT_EQ(UIDeviceQZCategory::macaddress(), std::nullopt);
  device->nics = {{"en0", "", "", true, false}};
  EXPECT_EQ(UIDeviceQZCategory::macaddress(), std::nullopt);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("Error: if_nametoindex error"), std::string::npos);
  EXPECT_NE(lines[1].find("Error: sysctl, take 2"), std::string::npos);
}

TEST(UIDeviceQZCategory, TheStandInsDeviceAnswersForEn0WithoutComplaint) {
  // With no fake installed, en0 still answers with twelve hex digits and nothing is logged.
  sys::DeviceInfo::setCurrentForTesting(nullptr);
  std::vector<std::string> lines;
  sys::Log::setSinkForTesting([&](sys::Log::Level, const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(UIDeviceQZCategory::macaddress(), "020000000000");
  // The sink lambda holds lines by reference, so it is removed before lines goes out of scope.
  sys::Log::setSinkForTesting(nullptr);
  EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST(CommonFunction, EmojiTestFollowsTheInputRules) {
  struct Case {
    const char* text;
    bool emoji;
  };
  // The cases mix emoji ranges with symbols and accents that must not count; a single emoji
  // anywhere in the text is enough for true.
  const Case cases[] = {
      {"", false},
      {"请尽快送达", false},
      {"请\xF0\x9F\x98\x80送达", true},         // U+1F600 among Chinese characters
      {"1\xE2\x83\xA3", true},                    // keycap digit
      {"\xE2\x98\xBB", false},                    // U+263B
      {"\xE2\x9E\x8B", false},                    // U+278B
      {"\xF0\x9F\x98\x80\xE2\x9E\x8B", true},     // U+1F600 then U+278B
      {"\xE2\x98\x80", true},                     // U+2600 sun
      {"\xC2\xA9", true},                         // copyright sign
      {"\xE3\x80\xB0", true},                     // U+3030
      {"\xE2\xAD\x90", true},                     // U+2B50 star
      {"\xE2\x9D\xA4\xEF\xB8\x8F", true},         // heart + U+FE0F
      {"e\xCC\x81", false},                       // e + combining acute accent
      {"\xF0\x9F\xA4\xA9", false},                // U+1F929 lies beyond U+1F77F
      {"\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3", true}, // a flag: regional indicators
      {"\xFF\xFE", false},                        // malformed bytes
  };
  for (const auto& c : cases) EXPECT_EQ(CommonFunction::isContainsEmoji(c.text), c.emoji) << c.text;
}

TEST(CommonFunction, ClassHelpers) {
  auto device = testing::FakeDevice::install();
  EXPECT_EQ(CommonFunction::osVersion(), "8.1.2");
  // The size prints as {width, height}, with whole numbers bare and a fraction kept, so 320.5
  // shows as 320.5.
  EXPECT_EQ(CommonFunction::curScreenSize(), "{375, 667}");
  device->display.width = 320.5;
  EXPECT_EQ(CommonFunction::curScreenSize(), "{320.5, 667}");
  EXPECT_EQ(CommonFunction::appPartner(), "test");
  EXPECT_FALSE(CommonFunction::clientVersion().empty());
  EXPECT_EQ(CommonFunction::documentPath("vb.txt"), sys::AppPaths::documentsDirectory() / "vb.txt");
}

TEST(CommonFunction, StringSizeWrapsWithinTheWidthAndStopsAt2000Points) {
  const auto font = ui::Font::systemFont(14);
  const auto one = CommonFunction::getStringSize("短", 200, font);
  EXPECT_GT(one.height, 0);
  EXPECT_LE(one.width, 200);
  std::string longText;
  // Three thousand repeats at 100 points wide would run far past 2000 points tall, so the height
  // cap is what keeps many.height in range.
  for (int i = 0; i < 3000; ++i) longText += "北京 ";
  const auto many = CommonFunction::getStringSize(longText, 100, font);
  EXPECT_LE(many.height, 2000);
  EXPECT_LE(many.width, 100);
  EXPECT_GT(many.height, one.height);
}

}  // namespace
}  // namespace mirevo
