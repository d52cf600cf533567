/*
 * Tests the shared utility table: JSON type checks, trimming, MD5 and salted signing, JSON readers
 * and writers with their errors and depth limit, Base64 and other wrapped routines, duration and
 * date texts, value readers, and the device and client parameters. Each device test installs a
 * fake device and Wi-Fi reachability first. Settings, the log sink, the time zone, the clock and
 * the alert presenter are overridden inside single tests; the time zone and presenter are put back
 * at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <thread>

#include "Common/CommonUtilityTable.h"
#include "platform/sys/AppPaths.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/Log.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "tests/Common/FakeDevice.h"

namespace mirevo {
namespace {

// A short reference to the global table, so each check reads as T.method.
const CommonUtilityTable& T = commonUtilityTable;

// Each row gives the four predicates for one JSON value. Whitespace-only text is a non-empty
// string but not content. Numbers and flags are neither. An array holding a null counts as
// content, and any object, even empty, is both a dictionary and content.
TEST(CommonUtilityTable, EmptinessTestsOnEveryJsonType) {
  struct Case {
    const char* name;
    Json value;
    bool nonEmptyString, nonEmptyArray, dictionary, content;
  };
  const Case cases[] = {
      {"nothing / null placeholder", nullptr, false, false, false, false},
      {"empty text", "", false, false, false, false},
      {"one blank", " ", true, false, false, false},
      {"white space", " \t\r\n\u3000", true, false, false, false},
      {"text", " a ", true, false, false, true},
      {"zero", 0, false, false, false, false},
      {"float", 1.5, false, false, false, false},
      {"flag", true, false, false, false, false},
      {"empty list", Json::array(), false, false, false, false},
      {"list", Json::array({nullptr}), false, true, false, true},
      {"empty dictionary", Json::object(), false, false, true, true},
      {"dictionary", Json{{"a", 1}}, false, false, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(T.isNonEmptyString(c.value), c.nonEmptyString) << c.name;
    EXPECT_EQ(T.isNonEmptyArray(c.value), c.nonEmptyArray) << c.name;
    EXPECT_EQ(T.isDictionary(c.value), c.dictionary) << c.name;
    EXPECT_EQ(T.hasContent(c.value), c.content) << c.name;
  }
}

// Only text is trimmed, including multi-byte spaces as well as ASCII white space. Null becomes
// empty text, and numbers and arrays come back unchanged.
TEST(CommonUtilityTable, SafeTrimmedStringTrimsTextsAndLeavesOtherValues) {
  EXPECT_EQ(T.safeTrimmedString(nullptr), Json(""));
  EXPECT_EQ(T.safeTrimmedString(" \t 北京 \n"), Json("北京"));
  EXPECT_EQ(T.safeTrimmedString("\xC2\xA0 a b \xE3\x80\x80"), Json("a b"));
  EXPECT_EQ(T.safeTrimmedString(42), Json(42));
  EXPECT_EQ(T.safeTrimmedString(Json::array({1})), Json::array({1}));
  // A malformed byte is content, not white space.
  EXPECT_EQ(T.safeTrimmedString(" \xFF "), Json("\xFF"));
}

// The cases are known-answer digests in lower-case hex. Empty text, numbers and null give no
// digest.
TEST(CommonUtilityTable, Md5LowerHexKnownAnswers) {
  struct Case {
    std::string text;
    const char* md5;
  };
  const Case cases[] = {
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {"中文", "a7bac2239fcdcb3a067903d8077c4a07"},
      // the digest stops at the first zero byte
      {std::string("abc\0def", 7), "900150983cd24fb0d6963f7d28e17f72"},
  };
  for (const auto& c : cases) EXPECT_EQ(T.md5LowerHex(c.text), c.md5) << c.text;
  EXPECT_EQ(T.md5LowerHex(""), std::nullopt);
  EXPECT_EQ(T.md5LowerHex(12), std::nullopt);
  EXPECT_EQ(T.md5LowerHex(nullptr), std::nullopt);
}

// The salt comes from the PARAMS_SIGN_SALT setting. Each dictionary in the list adds its key and
// then its value, in list order, and the salt goes last, so the list signs "a1bxySALT". An object
// rather than a list gives nothing.
TEST(CommonUtilityTable, SignParamsWithSaltDigestsKeysValuesAndSalt) {
  sys::Settings::overrideForTesting("PARAMS_SIGN_SALT", "SALT");
  const Json list = Json::array({Json{{"a", "1"}}, Json{{"b", "xy"}}});
  EXPECT_EQ(T.signParamsWithSalt(list), T.md5LowerHex("a1bxySALT"));
  EXPECT_EQ(T.signParamsWithSalt(Json::object()), std::nullopt);
}

// The array writer refuses empty arrays and non-arrays, but the dictionary writer accepts an empty
// object. Slashes are written escaped. The serialize slots write empty containers as "[]" and
// "{}".
TEST(CommonUtilityTable, JsonWriterSlotsTestTheirArgument) {
  EXPECT_EQ(T.jsonStringFromArray(Json::array()), std::nullopt);
  EXPECT_EQ(T.jsonStringFromArray(Json{{"a", 1}}), std::nullopt);
  EXPECT_EQ(T.jsonStringFromArray(Json::array({"a/b", 1})), R"(["a\/b",1])");
  EXPECT_EQ(T.jsonStringFromDictionary(Json::object()), "{}");
  EXPECT_EQ(T.jsonStringFromDictionary(Json::array({1})), std::nullopt);
  EXPECT_EQ(T.jsonStringFromDictionary(Json{{"k", "v"}}), R"({"k":"v"})");
  EXPECT_EQ(T.serializeArrayText(Json::array()), "[]");
  EXPECT_EQ(T.serializeDictionaryText(Json::object()), "{}");
}

// String readers return the value or an error in the reader's domain. A top-level type other than
// the one asked for is a failure. Input key order is kept.
TEST(CommonUtilityTable, JsonReaderSlotsGiveTheValueOrAnError) {
  const auto dictionary = T.dictionaryFromJsonString(R"({"b":1,"a":[true]})");
  ASSERT_TRUE(dictionary);
  EXPECT_EQ(dictionary->begin().key(), "b");  // order kept
  const auto notObject = T.dictionaryFromJsonString("[1]");
  ASSERT_FALSE(notObject);
  EXPECT_EQ(notObject.error().domain, kJsonReaderErrorDomain);
  EXPECT_FALSE(T.dictionaryFromJsonString("{\"a\":"));
  EXPECT_TRUE(T.arrayFromJsonString("[1,2]"));
  EXPECT_FALSE(T.arrayFromJsonString("{}"));

  // Data readers give only an optional and need the first byte to be the opening bracket, so a
  // leading space fails. Empty data and overlong UTF-8 also fail.
  EXPECT_EQ(T.arrayFromJsonData(asBytes("[1]")), Json::array({1}));
  EXPECT_EQ(T.arrayFromJsonData(asBytes(" [1]")), std::nullopt);  // must begin with "["
  EXPECT_EQ(T.arrayFromJsonData(asBytes("[1")), std::nullopt);
  EXPECT_EQ(T.dictionaryFromJsonData(asBytes(R"({"a":"b"})")), (Json{{"a", "b"}}));
  EXPECT_EQ(T.dictionaryFromJsonData(asBytes("[]")), std::nullopt);
  EXPECT_EQ(T.dictionaryFromJsonData({}), std::nullopt);
  EXPECT_EQ(T.dictionaryFromJsonData(asBytes("{\"a\":\"\xC0\xAF\"}")), std::nullopt);  // overlong UTF-8
}

// The sink sorts debug lines from the rest, showing that parse details such as the 1e400 overflow
// reach only the debug log. Overflow, truncation, a trailing comma, bad UTF-8 and a misspelled
// literal all give code 1 with the same message.
TEST(CommonUtilityTable, EveryReaderFailureGivesTheParseErrorText) {
  std::vector<std::string> lines;
  std::vector<std::string> debugLines;
  sys::Log::setSinkForTesting([&](sys::Log::Level level, const std::string& line) {
    (level == sys::Log::Level::Debug ? debugLines : lines).push_back(line);
  });
  sys::Log::setDebugEnabledForTesting(true);
  for (const char* text : {R"({"a":1e400})", "{\"a\":", R"({"a":1,})", "{\"a\":\"\xC0\xAF\"}", "{\"a\":tru}"}) {
    const auto parsed = T.dictionaryFromJsonString(text);
    ASSERT_FALSE(parsed) << text;
    EXPECT_EQ(parsed.error().domain, kJsonReaderErrorDomain) << text;
    EXPECT_EQ(parsed.error().code, 1) << text;
    EXPECT_EQ(parsed.error().message, "无法解析JSON数据") << text;
  }
  EXPECT_TRUE(lines.empty()) << "the reader's own words are for the debug log only";
  EXPECT_THAT(debugLines, ::testing::Contains(::testing::HasSubstr("1e400")));
}

// A nesting depth of 256 passes in both the text and the data readers, while 257 fails with the
// usual error; deeper nesting inside an object fails too.
TEST(CommonUtilityTable, JsonReadersRefuseTextsNestedDeeperThan256) {
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(T.arrayFromJsonString(nested(256)));
  EXPECT_TRUE(T.arrayFromJsonData(asBytes(nested(256))));
  // Brackets inside texts are not nesting.
  EXPECT_TRUE(T.arrayFromJsonString("[\"" + std::string(300, '[') + "\"]"));

  const auto deep = T.arrayFromJsonString(nested(257));
  ASSERT_FALSE(deep);
  EXPECT_EQ(deep.error().domain, kJsonReaderErrorDomain);
  EXPECT_EQ(deep.error().code, 1);
  EXPECT_EQ(deep.error().message, "无法解析JSON数据");
  EXPECT_FALSE(T.dictionaryFromJsonString("{\"a\":" + nested(300) + "}"));
  EXPECT_EQ(T.arrayFromJsonData(asBytes(nested(257))), std::nullopt);
}

// The cases cover inputs leaving zero, one and two bytes over a whole group. The bytes FB FF BF
// check the two characters past letters and digits.
TEST(CommonUtilityTable, Base64SlotsFollowRfc4648) {
  struct Case {
    const char* plain;
    const char* base64;
  };
  const Case cases[] = {{"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    EXPECT_EQ(T.base64EncodeData(asBytes(c.plain)), c.base64);
    EXPECT_EQ(T.base64DecodeString(c.base64), asBytes(c.plain));
  }
  EXPECT_EQ(T.base64EncodeData(Bytes{0xFB, 0xFF, 0xBF}), "+/+/");
  // The older slot names hold the same functions as the newer ones.
  EXPECT_EQ(T.base64StringFromData, T.base64EncodeData);
  EXPECT_EQ(T.dataFromBase64String, T.base64DecodeString);
}

// Refused inputs include an unpadded group, a newline, a space, "=" mid-group, extra padding,
// padding alone, the URL-safe characters and non-ASCII text.
TEST(CommonUtilityTable, Base64DecoderRefusesWhatIsNotStandardBase64) {
  for (const char* text : {"Zm9", "Zm9v\n", "Zm9v YmFy", "Zm=v", "Zg===", "====", "Zm9-", "Zm9_", "é123"}) {
    EXPECT_EQ(T.base64DecodeString(text), std::nullopt) << text;
  }
}

// Each slot is checked against a fixed answer. HTML unescaping undoes a single level only. DES
// reads only the first eight bytes of the key, since the longer key still decrypts. A wrong key or
// text that is not Base64 gives nothing.
TEST(CommonUtilityTable, WrapperSlotsGiveTheRoutinesResults) {
  EXPECT_EQ(T.escapeUriComponent("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
  EXPECT_EQ(T.unescapeUriComponent("a%20b%2Fc"), "a b/c");
  EXPECT_EQ(T.escapeHtml("a<b"), "a&lt;b");
  EXPECT_EQ(T.unescapeHtml("&amp;lt;"), "&lt;");
  EXPECT_EQ(T.sha1Digest("abc"), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
  EXPECT_EQ(T.hmacSha1("Jefe", "what do ya want for nothing?"), "7/zfauXrL6LSdBbV8YTfnCWafHk=");
  EXPECT_EQ(T.desEncryptToString("hello", "12345678"), "uhbGoCVxJa8=");
  EXPECT_EQ(T.desDecryptToString("uhbGoCVxJa8=", "12345678 and more"), "hello");
  EXPECT_EQ(T.desDecryptToString("uhbGoCVxJa8=", "87654321"), std::nullopt);
  EXPECT_EQ(T.desDecryptToString("not base64", "12345678"), std::nullopt);
}

// The uuid is 36 characters with no lower-case letters a to f, and two calls differ.
TEST(CommonUtilityTable, ConstantsAndSmallFunctions) {
  EXPECT_EQ(T.requestSdkVersion(), "3.6.1");
  EXPECT_EQ(T.clientVersionText(), "1.0.0");
  EXPECT_DOUBLE_EQ(T.degreesToRadians(180), 3.141592653589793);
  EXPECT_DOUBLE_EQ(T.radiansToDegrees(3.141592653589793 / 2), 90);
  const auto a = T.newUuidString();
  EXPECT_EQ(a.size(), 36u);
  EXPECT_EQ(a.find_first_of("abcdef"), std::string::npos);
  EXPECT_NE(a, T.newUuidString());
}

// Fractions are dropped and parts are not zero-padded: 3723.9 gives 1:2:3. Hours pass 24 unless
// the day form is used, so 90061 gives 25:1:1 or 1:1:1:1. Negative spans make every part negative,
// and NaN reads as zero.
TEST(CommonUtilityTable, DurationTextsSplitTheSpanWithoutPadding) {
  EXPECT_EQ(T.durationClockText(3723.9), "1:2:3");
  EXPECT_EQ(T.durationClockText(90061), "25:1:1");
  EXPECT_EQ(T.durationDayClockText(90061), "1:1:1:1");
  EXPECT_EQ(T.durationClockText(0), "0:0:0");
  EXPECT_EQ(T.durationClockText(-3661), "-1:-1:-1");
  // Values beyond any clock are held, never undefined.
  EXPECT_FALSE(T.durationDayClockText(1e300).empty());
  EXPECT_EQ(T.durationClockText(std::nan("")), "0:0:0");
}

// Only the connection-failure and timeout codes in the HTTP client's domain count; cancellation
// and any other domain do not.
TEST(CommonUtilityTable, IsConnectionFailureOrTimeoutOnlyForTheHttpClientsTwoCodes) {
  EXPECT_TRUE(T.isConnectionFailureOrTimeout({sys::kHttpErrorDomain, sys::kHttpConnectionFailure, ""}));
  EXPECT_TRUE(T.isConnectionFailureOrTimeout({sys::kHttpErrorDomain, sys::kHttpTimedOut, ""}));
  EXPECT_FALSE(T.isConnectionFailureOrTimeout({sys::kHttpErrorDomain, sys::kHttpCancelled, ""}));
  EXPECT_FALSE(T.isConnectionFailureOrTimeout({"ParserJsonErrorDomain", 1, ""}));
}

// A small hierarchy used to show that matching follows the exact dynamic type.
struct Base {
  virtual ~Base() = default;
};
struct Derived : Base {};
struct Other : Base {};

// The list is searched in order for the first object whose dynamic type equals the given one. Base
// therefore finds the plain Base at index 2, not a Derived held as Base. A type with no match
// gives null.
TEST(CommonUtilityTable, FirstObjectOfClassMatchesTheExactClassOnly) {
  auto derived = std::make_shared<Derived>();
  auto other = std::make_shared<Other>();
  std::shared_ptr<Base> base = std::make_shared<Base>();
  std::shared_ptr<Base> derivedAsBase = std::make_shared<Derived>();
  const std::vector<ObjectRef> list{ObjectRef::of(derived), ObjectRef::of(other), ObjectRef::of(base),
                                    ObjectRef::of(derivedAsBase)};
  EXPECT_EQ(T.firstObjectOfClass(typeid(Derived), list), derived);
  EXPECT_EQ(T.firstObjectOfClass(typeid(Base), list), base);  // not the Derived before it
  EXPECT_EQ(T.firstObjectOfClass(typeid(int), list), nullptr);
}

// TZ is forced to UTC so local time equals the target, and it is restored at the end. The main
// loop's clock is moved forward by the gap to the target; the stamps drop the half second.
TEST(CommonUtilityTable, DateTextsUseTheCalendarYear) {
  const char* oldTz = std::getenv("TZ");
  const std::string saved = oldTz ? oldTz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  // 2097-12-31 is a Tuesday: its week-based year is already 2098.
  const auto target = std::chrono::sys_days{std::chrono::year{2097} / 12 / 31} + std::chrono::hours(12) +
                      std::chrono::minutes(34) + std::chrono::seconds(56) + std::chrono::milliseconds(500);
  auto& loop = sys::RunLoop::main();
  loop.advance(std::chrono::duration_cast<sys::Seconds>(target - loop.wallNow()));
  EXPECT_EQ(T.currentDateStampText(), "20971231123456");
  EXPECT_EQ(T.currentDateMinuteText(), "2097-12-31 12:34");
  if (oldTz) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

// A missing resource gives nothing. A file written to the documents folder is found by name and
// type, and a name that climbs out with ".." is refused.
TEST(CommonUtilityTable, ResourcePathPrefersTheDocumentsFolder) {
  const auto documents = sys::AppPaths::documentsDirectory();
  EXPECT_EQ(T.resourcePath("nosuchresource", "png"), std::nullopt);
  std::ofstream(documents / "banner.json") << "{}";
  EXPECT_EQ(T.resourcePath("banner", "json"), (documents / "banner.json").string());
  EXPECT_EQ(T.resourcePath("../banner", "json"), std::nullopt);
}

// A call from another thread only queues the alert on the main loop, so nothing is shown until the
// loop runs. The presenter then gets a fixed title, the message and a fixed button. The list is
// static so the lambda needs no capture.
TEST(CommonUtilityTable, PromptAlertIsShownOnTheMainLoopWithTitleAndButton) {
  static std::vector<std::string> shown;
  shown.clear();
  setPromptAlertPresenter([](const std::string& title, const std::string& message, const std::string& button) {
    shown = {title, message, button};
  });
  std::thread([] { T.showPromptAlert("优惠券不可用"); }).join();
  EXPECT_TRUE(shown.empty());
  sys::RunLoop::main().runUntilIdle();
  EXPECT_EQ(shown, (std::vector<std::string>{"提示", "优惠券不可用", "确定"}));
  setPromptAlertPresenter(nullptr);
}

TEST(CommonUtilityTable, ValueReadersNeverGiveNullTexts) {
  const Json d{{"name", "Ovra"}, {"count", 3}, {"price", 12.5}, {"flag", true}, {"none", nullptr}};
  EXPECT_EQ(textOfValue(valueForKey(d, "name")), "Ovra");
  EXPECT_EQ(textOfValue(valueForKey(d, "count")), "3");
  EXPECT_EQ(textOfValue(valueForKey(d, "price")), "12.5");
  EXPECT_EQ(textOfValue(valueForKey(d, "flag")), "1");
  EXPECT_EQ(textOfValue(valueForKey(d, "none")), "");
  EXPECT_EQ(textOfValue(valueForKey(d, "missing")), "");
  EXPECT_TRUE(valueForKey(Json::array(), "name").is_null());
  EXPECT_EQ(moneyText(valueForKey(d, "price")), "12.50");
  EXPECT_EQ(moneyText(Json("9.9元")), "9.90");
  EXPECT_EQ(moneyText(Json("abc")), "0.00");
  EXPECT_EQ(moneyText(nullptr), "0.00");
}

// ---- device facts and client parameters

class ClientParams : public ::testing::Test {
 protected:
  // Each test installs a fresh fake device and Wi-Fi reachability, so device or network changes in
  // one test start over in the next.
  void SetUp() override {
    device = testing::FakeDevice::install();
    sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
  }
  std::shared_ptr<testing::FakeDevice> device;
};

// Exactly these ten keys appear, in this order and all as text; the values come from the fake
// device and the network status.
TEST_F(ClientParams, HasTheTenFieldsInOrder) {
  const Json params = T.clientDeviceParams();
  const std::vector<std::string> keys{"client", "screen",  "uuid", "osVersion", "clientVersion",
                                      "networkType", "openudid", "adid", "d_brand", "d_model"};
  std::vector<std::string> seen;
  for (const auto& [key, value] : params.items()) {
    seen.push_back(key);
    EXPECT_TRUE(value.is_string()) << key;
  }
  EXPECT_EQ(seen, keys);
  EXPECT_EQ(params["client"], "rvkios");
  EXPECT_EQ(params["screen"], "750*1334");
  EXPECT_EQ(params["uuid"], "cXzj8KiuXl9BZCD8mWnNWw==");  // DES of "AABBCCDDEEFF" under the default key
  EXPECT_EQ(params["osVersion"], "8.1.2");
  EXPECT_EQ(params["clientVersion"], "1.0.0");
  EXPECT_EQ(params["networkType"], "wifi");
  EXPECT_EQ(params["openudid"], device->deviceId);
  EXPECT_EQ(params["adid"], device->adId);
  EXPECT_EQ(params["d_brand"], "apple");
  EXPECT_EQ(params["d_model"], "iPhone7,2");
}

// Each call builds a new dictionary, so editing one result leaves the next call unchanged.
TEST_F(ClientParams, EveryCallGivesAFreshDictionary) {
  Json first = T.clientDeviceParams();
  first["clientVersion"] = "3.6.1";
  EXPECT_EQ(T.clientDeviceParams()["clientVersion"], "1.0.0");
}

// With tracking off, no en0 interface and no network, adid, uuid and networkType become empty
// text, but all ten keys stay.
TEST_F(ClientParams, EmptyFieldsStayPresent) {
  device->tracking = false;
  device->nics = {{"eth0", "10.0.0.2", "02:42:ac:11:00:02", true, false}};  // no en0
  sys::NetworkConditions::shared().set(sys::NetworkStatus::NotReachable);
  const Json params = T.clientDeviceParams();
  EXPECT_EQ(params["adid"], "");
  EXPECT_EQ(params["uuid"], "");
  EXPECT_EQ(params["networkType"], "");
  EXPECT_EQ(params.size(), 10u);
}

// With no interfaces the answer is empty, and macAddressDeviceId gives the same empty text here.
TEST_F(ClientParams, EncipheredAddressIsKeptForTheProcess) {
  device->nics.clear();
  EXPECT_EQ(T.encryptedMacAddress(), "");
  device->nics = {{"en0", "", "aa:bb:cc:dd:ee:ff", true, false}};
  // Readable now, but the first answer stands.
  EXPECT_EQ(T.encryptedMacAddress(), "");
  EXPECT_EQ(T.macAddressDeviceId(), "");
}

// The DEVICE_ID_DES_KEY setting supplies the DES key, and the result matches enciphering the
// upper-case address without colons under that key.
TEST_F(ClientParams, EncipheredAddressUsesTheKeySetting) {
  sys::Settings::overrideForTesting("DEVICE_ID_DES_KEY", "12345678");
  EXPECT_EQ(T.macAddressDeviceId(), T.desEncryptToString("AABBCCDDEEFF", "12345678"));
}

// No network gives empty text, cellular gives "2g,3g" and Wi-Fi gives "wifi".
TEST_F(ClientParams, NetworkTypeFollowsTheInternetConnection) {
  const std::pair<sys::NetworkStatus, const char*> cases[] = {{sys::NetworkStatus::NotReachable, ""},
                                                              {sys::NetworkStatus::ReachableViaWWAN, "2g,3g"},
                                                              {sys::NetworkStatus::ReachableViaWiFi, "wifi"}};
  for (const auto& [status, name] : cases) {
    sys::NetworkConditions::shared().set(status);
    EXPECT_EQ(T.networkTypeName(), name);
  }
}

// The first three characters are read as a number and multiplied by ten: "8.1.2" gives 81, "10.3"
// gives 100 and "9" gives 90. Empty or non-numeric text gives 0.
TEST_F(ClientParams, SystemVersionTimesTenReadsThreeCharacters) {
  const std::pair<const char*, int> cases[] = {{"8.1.2", 81}, {"7.0", 70}, {"10.3", 100}, {"9", 90},
                                               {"8.3", 83},   {"", 0},     {"x.1", 0}};
  for (const auto& [version, times] : cases) {
    device->version = version;
    EXPECT_EQ(T.systemVersionTimesTen(), times) << version;
  }
}

// Each machine name maps to a code; iPhone7,2 and an empty name both give 10.
TEST_F(ClientParams, DeviceTypeCodeFromTheMachineName) {
  const std::pair<const char*, int> cases[] = {{"i386", 1}, {"iPod4,1", 5}, {"iPhone1,1", 6},
                                               {"iPhone3,1", 9}, {"iPhone7,2", 10}, {"", 10}};
  for (const auto& [machine, code] : cases) {
    device->machine = machine;
    EXPECT_EQ(T.deviceTypeCode(), code) << machine;
  }
}

// Scale 2 counts as retina and scale 3 does not. The resolution text is points times scale, so
// scale 3 gives 1125*2001 where scale 2 gave 750*1334.
TEST_F(ClientParams, DeviceFactSlots) {
  EXPECT_EQ(T.sharedDeviceId(), device->deviceId);
  EXPECT_EQ(T.deviceModelName(), "iPhone");
  EXPECT_EQ(T.systemVersionString(), "8.1.2");
  EXPECT_TRUE(T.isRetinaScreen());
  device->display.scale = 3;
  EXPECT_FALSE(T.isRetinaScreen());
  EXPECT_EQ(T.screenResolutionText(), "1125*2001");
  EXPECT_FALSE(T.isCameraAvailable());
}

// Integers come from the leading number after spaces, with floats truncated and words such as YES
// read as 0; readings past long long are held at the nearer limit, even for the largest unsigned
// value. The flag is true for non-zero readings and for "YES" and "true", false for "no", "0",
// empty text, null and objects.
TEST(ValueReaders, IntegerAndFlagReadingsFollowThePlatform) {
  struct Case {
    Json value;
    long long integer;
    bool flag;
  };
  const Case cases[] = {
      {Json(7), 7, true},          {Json(0), 0, false},        {Json(2.9), 2, true},
      {Json(true), 1, true},       {Json("12abc"), 12, true},  {Json("  -3"), -3, true},
      {Json("0"), 0, false},       {Json("007"), 7, true},     {Json("YES"), 0, true},
      {Json("no"), 0, false},      {Json("true"), 0, true},    {Json(""), 0, false},
      {Json(nullptr), 0, false},   {Json::object(), 0, false}, {Json("99999999999999999999"), LLONG_MAX, true},
      // Past the range of long long the reading is held at the nearer limit.
      {Json("12345678901234567890"), LLONG_MAX, true},
      {Json("9223372036854775807"), LLONG_MAX, true},
      {Json("9223372036854775808"), LLONG_MAX, true},
      {Json("-9223372036854775808"), LLONG_MIN, true},
      {Json("-12345678901234567890"), LLONG_MIN, true},
      {Json(18446744073709551615ULL), LLONG_MAX, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(integerOfValue(c.value), c.integer) << c.value.dump();
    EXPECT_EQ(boolOfValue(c.value), c.flag) << c.value.dump();
  }
}

}  // namespace
}  // namespace mirevo
