/*
 * Checks the standalone QTA helpers against fixed inputs: compact JSON writing and when it logs,
 * the silent QHLog, screen and MAC facts read from a fake device, the text-plus-key MD5, single
 * DES through its string wrappers and its core, the pluggable user-pin source, and charset
 * conversion. Several tests first swap a process-wide seam, such as the log sink, the current
 * device or the pin source, so the helpers read test data instead of the platform.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/DeviceInfo.h"
#include "platform/sys/Log.h"
#include "Common/codec/Base64.h"
#include "statistics/QZQTA/QTA/QTADES.h"
#include "statistics/QZQTA/QTA/QTAQHLog.h"
#include "statistics/QZQTA/QTA/QTAText.h"
#include "statistics/QZQTA/QTA/QTAUtils.h"
#include "statistics/QZQTA/QTA/UIDeviceQTACategory.h"

namespace mirevo {
namespace {

// Device double that reports a 375 by 667 screen at scale 2 and whatever interfaces a test puts in
// interfaces_. Because interfaces() returns a copy of the current list, a test can change the list
// after installing the device.
class FakeDevice : public sys::DeviceInfo {
 public:
  sys::ScreenInfo screen() const override { return {375, 667, 2}; }
  std::vector<sys::NetworkInterface> interfaces() const override { return interfaces_; }
  std::vector<sys::NetworkInterface> interfaces_;
};

TEST(QTAUtils, StringFromJsonWritesOnlyObjectsAndArraysCompactly) {
  std::vector<std::string> lines;
  // Captures every log line so a silent failure can be told apart from a logged one.
  sys::Log::setSinkForTesting([&](sys::Log::Level, const std::string& line) { lines.push_back(line); });

  EXPECT_EQ(QTAUtils::stringFromJson(Json{{"a", "1/2"}, {"b", Json::array({1, 2})}}), R"({"a":"1/2","b":[1,2]})");
  EXPECT_EQ(QTAUtils::stringFromJson(Json::array()), "[]");
  EXPECT_FALSE(QTAUtils::stringFromJson(Json("text")));
  EXPECT_FALSE(QTAUtils::stringFromJson(Json(3)));
  // A value the writer cannot take (here a number that is not finite) gives nothing, silently.
  EXPECT_FALSE(QTAUtils::stringFromJson(Json{{"x", std::numeric_limits<double>::quiet_NaN()}}));
  // The object, array, scalar and NaN cases above all ran without writing a line.
  EXPECT_TRUE(lines.empty());

  // Text that is not UTF-8 fails in the writer itself, which is logged.
  EXPECT_FALSE(QTAUtils::stringFromJson(Json{{"x", std::string("\xC3\x28")}}));
  // The writer's own failure is reported exactly once.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Json encode error: "), std::string::npos);
}

TEST(QTAQHLog, WritesNothing) {
  std::vector<std::string> lines;
  sys::Log::setSinkForTesting([&](sys::Log::Level, const std::string& line) { lines.push_back(line); });
  // Debug output is on, so an empty sink shows that QHLog::file drops the message itself, not that
  // the debug level filtered it out.
  sys::Log::setDebugEnabledForTesting(true);
  QTAQHLog::file(__FILE__, __func__, __LINE__, "Problem with CCCryptorUpdate, ccStatus == %d.", -4304);
  EXPECT_TRUE(lines.empty());
}

TEST(QTAUtils, DeviceFacts) {
  auto device = std::make_shared<FakeDevice>();
  device->interfaces_ = {{"lo", "127.0.0.1", "", true, true}, {"en0", "10.0.0.2", "aa:bb:cc:dd:ee:0f", true, false}};
  // Installs the fake as the current device; the helpers below read the screen and interfaces
  // through it.
  sys::DeviceInfo::setCurrentForTesting(device);

  // Resolution is in pixels, so the points are scaled: 375*2 by 667*2 gives 750*1334.
  EXPECT_EQ(QTAUtils::getResolution(), "750*1334");
  // The MAC comes from the interface named en0, upper-cased with its colons removed.
  EXPECT_EQ(UIDeviceQTACategory::macaddress(), "AABBCCDDEE0F");
  device->interfaces_ = {{"eth0", "10.0.0.2", "aa:bb:cc:dd:ee:0f", true, false}};
  EXPECT_EQ(UIDeviceQTACategory::macaddress(), std::nullopt) << "no en0";

  // Both simulator architectures map to one fixed label; any other field, the empty one included,
  // comes back unchanged.
  EXPECT_EQ(QTAUtils::machineNameFromField("x86_64"), "iPhone Simultator");
  EXPECT_EQ(QTAUtils::machineNameFromField("i386"), "iPhone Simultator");
  EXPECT_EQ(QTAUtils::machineNameFromField("iPhone7,2"), "iPhone7,2");
  EXPECT_EQ(QTAUtils::machineNameFromField(""), "");
  EXPECT_FALSE(QTAUtils::getClientVersion().empty());
}

TEST(QTAUtils, Md5JoinsTextAndKey) {
  EXPECT_EQ(QTAUtils::md5("abc", ""), "900150983cd24fb0d6963f7d28e17f72");
  // The key is joined after the text before hashing, so the same bytes split differently give the
  // same digest.
  EXPECT_EQ(QTAUtils::md5("ab", "c"), QTAUtils::md5("abc", ""));
  // Only the bytes before a zero byte count.
  EXPECT_EQ(QTAUtils::md5(std::string("abc\0def", 7), ""), QTAUtils::md5("abc", ""));
}

TEST(QTADES, EnciphersWithSingleDesInEcbModeWithPadding) {
  // The result is Base64 of the cipher text; five bytes of input pad to one 8-byte block.
  EXPECT_EQ(QTADES::doEncryptWithString("hello", "12345678"), "uhbGoCVxJa8=");
  // Only the first 8 bytes of a longer key count.
  EXPECT_EQ(QTADES::doEncryptWithString("hello", "12345678-and-more"), "uhbGoCVxJa8=");
  EXPECT_EQ(QTADES::doDecryptWithString("uhbGoCVxJa8=", "12345678"), "hello");
  // Called with only an action, doCipher gives the same result as the string wrappers.
  EXPECT_EQ(QTADES::doCipher(std::string("hello"), std::string("12345678"), QTADES::kEncrypt), "uhbGoCVxJa8=");
  EXPECT_EQ(QTADES::doCipher(std::string("uhbGoCVxJa8="), std::string("12345678"), QTADES::kDecrypt), "hello");
  // Multi-byte UTF-8 text survives the round trip through the Base64 form.
  const std::string chinese = QTADES::doEncryptWithString("用户名", "12345678");
  EXPECT_EQ(QTADES::doDecryptWithDataKeyStr(chinese, "12345678"), "用户名");
}

TEST(QTADES, CipherFailuresGiveNothingRatherThanAStatusNameOrLeftoverBytes) {
  // The same key deciphers a block whose padding is then wrong.
  const std::string wrongKey = QTADES::doEncryptWithString("hello", "87654321");
  EXPECT_EQ(QTADES::doCipher(wrongKey, std::string("12345678"), QTADES::kDecrypt), std::nullopt)
      << "a failure is not handed back as if it were the plain text";
  // The string wrapper turns a failed decipher into empty text.
  EXPECT_EQ(QTADES::doDecryptWithString(wrongKey, "12345678"), "") << "no leftover bytes pass for a pin";
  struct Case {
    const char* text;
    const char* key;
    uint32_t action;
  };
  // Each row fails at a different step: block size, key length, Base64 decoding, and the action
  // value.
  const Case failures[] = {
      {"AAAA", "12345678", QTADES::kDecrypt},         // not a whole block
      {"hello", "short", QTADES::kEncrypt},           // key under 8 bytes
      {"not base64!", "12345678", QTADES::kDecrypt},  // not Base64 at all
      {"hello", "12345678", 7},                       // no such operation
  };
  for (const auto& c : failures) {
    EXPECT_EQ(QTADES::doCipher(std::string(c.text), std::string(c.key), c.action), std::nullopt) << c.text;
  }
  // The status name still exists for logging; it is just never returned as a result.
  EXPECT_EQ(QTADES::statusName(QTADES::kDecodeError), "DECODE ERROR");
}

TEST(QTADES, CoreGivesNothingWhenAStepFails) {
  // With options passed explicitly, the call reaches the core, which answers a failed step with
  // empty text instead of nullopt.
  const uint32_t options = QTADES::kOptionPKCS7Padding | QTADES::kOptionECBMode;
  EXPECT_EQ(QTADES::doCipher(std::nullopt, std::string("12345678"), QTADES::kDecrypt, &options), "");
  EXPECT_EQ(QTADES::doCipher(std::string("abc"), std::nullopt, QTADES::kEncrypt, &options), "");
  EXPECT_EQ(QTADES::doCipher(std::string("abc"), std::string("1234"), QTADES::kEncrypt, &options), "");
  // Sixteen bytes whose last block carries no valid padding: the block
  // before it must not pass for plain text.
  const auto two = asText(codec::base64Decode(QTADES::doEncryptWithString("12345678", "12345678")).value());
  ASSERT_EQ(two.size(), 16u);
  // Repeating the first block leaves eight plain-text bytes in the final block, where the padding
  // check rejects them.
  const std::string broken = two.substr(0, 8) + two.substr(0, 8);
  EXPECT_EQ(QTADES::doCipher(broken, std::string("12345678"), QTADES::kDecrypt, &options), "");
}

TEST(QTAUtils, UserPinComesFromTheSourceTheApplicationLinksIn) {
  // The source is process-wide, so the test clears it at both ends; with no source set, the pin is
  // nullopt.
  QTAUtils::setUserPinSource(nullptr);
  EXPECT_EQ(QTAUtils::getUserPin(), std::nullopt);
  QTAUtils::setUserPinSource([] { return std::optional<std::string>("mrv_pin_42"); });
  EXPECT_EQ(QTAUtils::getUserPin(), "mrv_pin_42");
  QTAUtils::setUserPinSource(nullptr);
}

TEST(QTAText, Charsets) {
  // Valid UTF-8 converts to GB18030 bytes; input that is not valid UTF-8 gives nullopt.
  EXPECT_EQ(qta::convertCharset("中文", "UTF-8", "GB18030"), std::string("\xD6\xD0\xCE\xC4"));
  EXPECT_EQ(qta::convertCharset("\xFF", "UTF-8", "GB18030"), std::nullopt);
}

}  // namespace
}  // namespace mirevo
