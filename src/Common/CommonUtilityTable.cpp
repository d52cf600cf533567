/*
 * Fills commonUtilityTable, a table of 56 function slots through which the rest of the program
 * reaches shared services. These include resource lookup, date texts, JSON value tests and
 * parsing, device and network facts, digests and ciphers, and escaping. Each slot points at a free
 * function in the anonymous namespace, mostly thin wrappers over platform and codec calls, and
 * some functions fill two slots. State that outlives a call is the once-computed enciphered
 * address, the reachability monitor and the atomic prompt presenter, which setPromptAlertPresenter
 * replaces. After the table, functions that turn loosely typed JSON values into text, integers,
 * booleans, doubles and money texts are exported directly.
 */
#include "Common/CommonUtilityTable.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstring>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>

#include "Common/JsonWriter.h"
#include "platform/sys/Log.h"
#include "platform/sys/Uuid.h"
#include "Common/UIColorQZCategory.h"
#include "Common/UIDeviceQZCategory.h"
#include "Common/XMLReader.h"
#include "Common/codec/Base64.h"
#include "Common/codec/DesCipher.h"
#include "Common/codec/Digest.h"
#include "Common/codec/UriEscaping.h"
#include "Common/codec/Utf8.h"
#include "platform/sys/AppPaths.h"
#include "platform/sys/Bundle.h"
#include "platform/sys/DeviceInfo.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "platform/sys/Singleton.h"
#include "platform/ui/AlertView.h"

namespace mirevo {
namespace {

// Shared with the server that reads "uuid"; only its first 8 bytes key DES.
const sys::Setting kDeviceIdDesKey{"DEVICE_ID_DES_KEY", "mrv client device uuid key"};
// Appended to the text that signParamsWithSalt digests.
const sys::Setting kParamsSignSalt{"PARAMS_SIGN_SALT", "MRVPARAMSALT2014"};

// ---- white space and texts

// The white space that the platform trims from both ends of a text.
bool isWhiteSpace(char32_t cp) {
  switch (cp) {
    case 0x20: case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D:
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      // The range is inclusive, so 0x200A is white space and 0x200B is not.
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

// One character of a text: a well-formed code point, or a single malformed
// byte (which is never white space).
struct Character {
  size_t length;
  bool isWhiteSpace;
};

Character characterAt(std::string_view text, size_t at) {
  char32_t cp;
  const size_t length = codec::decodeUtf8At(text, at, cp);
  // A malformed byte is stepped over one at a time and counts as content, so trimming keeps it and
  // hasNonWhiteSpace sees it.
  if (length == 0) return {1, false};
  return {length, isWhiteSpace(cp)};
}

std::string trimWhiteSpace(std::string_view text) {
  // begin marks the first non-white character and end the byte after the last one; npos means none
  // has been found yet. For " a b ", begin is 1 and end 4, giving "a b". An empty or all-white
  // text gives an empty string.
  size_t begin = std::string_view::npos;
  size_t end = 0;
  for (size_t at = 0; at < text.size();) {
    const Character c = characterAt(text, at);
    if (!c.isWhiteSpace) {
      if (begin == std::string_view::npos) begin = at;
      end = at + c.length;
    }
    at += c.length;
  }
  if (begin == std::string_view::npos) return {};
  return std::string(text.substr(begin, end - begin));
}

bool hasNonWhiteSpace(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const Character c = characterAt(text, at);
    if (!c.isWhiteSpace) return true;
    at += c.length;
  }
  return false;
}

// ---- slots

std::optional<std::string> bundleResourcePath(std::string_view name, std::string_view type) {
  const auto path = sys::Bundle::mainBundle().pathForResource(std::string(name), std::string(type));
  if (!path) return std::nullopt;
  return path->string();
}

std::optional<std::string> resourcePath(std::string_view name, std::string_view type) {
  // For name "a" and type "json" the file is "a.json"; an empty type gives "a." with a trailing
  // dot.
  const std::string file = std::string(name) + "." + std::string(type);
  // Only a plain file name may name a file of the Documents folder.
  if (file.find('/') == std::string::npos && file != "." && file != "..") {
    const auto documents = sys::AppPaths::documentsDirectory() / file;
    std::error_code ec;
    // A failed existence check (ec set) counts as absent and falls back to the bundle. So a
    // Documents copy wins over the bundled file only when it can be seen.
    if (std::filesystem::exists(documents, ec)) return documents.string();
  }
  return bundleResourcePath(name, type);
}

std::tm localNow() {
  // Wall time comes from the main run loop's clock and is broken into local time with the
  // reentrant localtime_r.
  const std::time_t now = std::chrono::system_clock::to_time_t(sys::RunLoop::main().wallNow());
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string currentDateMinuteText() {
  const std::tm t = localNow();
  char text[64];
  // tm_year counts from 1900 and tm_mon from 0, hence the additions; the result reads "YYYY-MM-DD
  // HH:MM" in local time.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min);
  return text;
}

// The calendar year: a week-based year would be off by one around New Year.
std::string currentDateStampText() {
  const std::tm t = localNow();
  char text[64];
  // Fourteen digits for a four-digit year: year, month, day, hour, minute and second with no
  // separators.
  std::snprintf(text, sizeof text, "%d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

Json safeTrimmedString(const Json& value) {
  // Null becomes an empty string and strings are trimmed; numbers, booleans, arrays and objects
  // come back unchanged.
  if (value.is_null()) return "";
  if (value.is_string()) return trimWhiteSpace(value.get_ref<const std::string&>());
  return value;
}

bool isNonEmptyString(const Json& value) { return value.is_string() && !value.get_ref<const std::string&>().empty(); }
bool isNonEmptyArray(const Json& value) { return value.is_array() && !value.empty(); }
bool isDictionary(const Json& value) { return value.is_object(); }

// Any object counts, even an empty one. Arrays need an element and strings a non-white character;
// numbers, booleans and null never count.
bool hasContent(const Json& value) {
  if (value.is_object()) return true;
  if (value.is_array()) return !value.empty();
  if (value.is_string()) return hasNonWhiteSpace(value.get_ref<const std::string&>());
  return false;
}

std::string newUuidString() { return sys::newUuidText(); }

std::string sharedDeviceId() { return sys::DeviceInfo::current().persistentDeviceId(); }

std::string advertisingId() {
  const auto& device = sys::DeviceInfo::current();
  // When tracking is off, the identifier is not read and an empty text is returned instead.
  if (!device.advertisingTrackingEnabled()) return "";
  return device.advertisingIdentifier();
}

std::string deviceModelName() { return sys::DeviceInfo::current().model(); }
std::string requestSdkVersion() { return "3.6.1"; }
std::string clientVersionText() { return "1.0.0"; }
std::string systemVersionString() { return sys::DeviceInfo::current().systemVersion(); }

// The first three characters read as a decimal number, times ten, truncated.
// Read digit by digit so that "8.1" gives exactly 81.
int systemVersionTimesTen() {
  const std::string version = systemVersionString();
  // For "8.1.2" the head is "8.1", giving 81. For "10.3" the head is "10.", giving 100, because
  // the tenth digit falls outside the three characters. A version with no leading digits gives 0.
  std::string_view head = std::string_view(version).substr(0, 3);
  while (!head.empty() && (head.front() == ' ' || head.front() == '\t')) head.remove_prefix(1);
  int whole = 0;
  size_t at = 0;
  while (at < head.size() && head[at] >= '0' && head[at] <= '9') whole = whole * 10 + (head[at++] - '0');
  int tenth = 0;
  // A tenth is taken only when a dot and a digit both follow the whole part inside the head.
  if (at + 1 < head.size() && head[at] == '.' && head[at + 1] >= '0' && head[at + 1] <= '9') {
    tenth = head[at + 1] - '0';
  }
  return whole * 10 + tenth;
}

std::optional<std::string> md5LowerHex(const Json& value) {
  // Anything but a non-empty string, an empty string included, gives nullopt.
  if (!isNonEmptyString(value)) return std::nullopt;
  return codec::hexString(codec::md5(codec::untilFirstNul(value.get_ref<const std::string&>())),
                          codec::HexCase::Lower);
}

std::optional<std::string> signParamsWithSalt(const Json& list) {
  if (!list.is_array()) return std::nullopt;
  std::string text;
  // Joins key then value text for each member of each object, in the object's iteration order, and
  // skips non-object elements. For example [{"a":"1"},{"b":"x"}] gives "a1bx" before the salt is
  // appended.
  for (const auto& element : list) {
    if (!element.is_object()) continue;
    for (const auto& [key, value] : element.items()) text += key + textOfValue(value);
  }
  text += kParamsSignSalt.value();
  // The joined text is wrapped as a JSON string and digested by md5LowerHex, so the result is
  // lowercase hex.
  return md5LowerHex(text);
}

std::string screenResolutionText() {
  const auto screen = sys::DeviceInfo::current().screen();
  char text[64];
  // The result is in pixels, not points: each side is multiplied by the scale and truncated, so
  // 375 by 667 at scale 2 gives "750*1334".
  std::snprintf(text, sizeof text, "%d*%d", static_cast<int>(screen.width * screen.scale),
                static_cast<int>(screen.height * screen.scale));
  return text;
}

// The enciphered hardware address is computed once per process (and again
// only after a test resets the singletons).
struct KeptDeviceId {
  std::once_flag once;
  std::string value;
};

std::string encryptedMacAddress() {
  auto& kept = sys::Singleton<KeptDeviceId>::get();
  // call_once runs the lambda once per KeptDeviceId, and concurrent first callers wait for it.
  // When the address is missing or empty, value stays empty, and later calls return that empty
  // text without trying again.
  std::call_once(kept.once, [&kept] {
    const auto address = UIDeviceQZCategory::macaddress();
    if (address && !address->empty()) {
      kept.value = asText(codec::desEncryptToBase64(asBytes(*address), asBytes(kDeviceIdDesKey.value())));
    }
  });
  return kept.value;
}

int deviceTypeCode() {
  // Any machine name not listed here gives 10.
  static constexpr std::pair<const char*, int> kCodes[] = {
      {"i386", 1},      {"iPod1,1", 2},   {"iPod2,1", 3},   {"iPod3,1", 4}, {"iPod4,1", 5},
      {"iPhone1,1", 6}, {"iPhone1,2", 7}, {"iPhone2,1", 8}, {"iPhone3,1", 9},
  };
  const std::string machine = UIDeviceQZCategory::machine();
  for (const auto& [name, code] : kCodes) {
    if (machine == name) return code;
  }
  return 10;
}

sys::NetworkStatus internetConnectionStatus() {
  // The monitor is made on the first call, as a function-local static, and is only queried
  // afterwards.
  static const auto monitor = sys::Reachability::reachabilityForInternetConnection();
  return monitor->currentReachabilityStatus();
}

std::string networkTypeName() {
  switch (internetConnectionStatus()) {
    // Any status other than these two gives an empty text.
    case sys::NetworkStatus::ReachableViaWWAN: return "2g,3g";
    case sys::NetworkStatus::ReachableViaWiFi: return "wifi";
    default: return "";
  }
}

Json clientDeviceParams() {
  // Built fresh on each call, so the network type and advertising identifier reflect the moment of
  // the call; only "uuid" comes from the kept value.
  Json params = Json::object();
  params["client"] = "rvkios";
  params["screen"] = screenResolutionText();
  params["uuid"] = encryptedMacAddress();
  params["osVersion"] = systemVersionString();
  params["clientVersion"] = clientVersionText();
  params["networkType"] = networkTypeName();
  params["openudid"] = sharedDeviceId();
  params["adid"] = advertisingId();
  params["d_brand"] = "apple";
  params["d_model"] = UIDeviceQZCategory::machine();
  return params;
}

std::shared_ptr<void> firstObjectOfClass(const std::type_info& cls, const std::vector<ObjectRef>& collection) {
  for (const auto& ref : collection) {
    // Only an exact dynamic type matches, not a subclass. Entries with no object or no type are
    // skipped, and no match gives nullptr.
    if (ref.object && ref.dynamicClass && *ref.dynamicClass == cls) return ref.object;
  }
  return nullptr;
}

// Only a scale of exactly 2 counts; scales of 1 and 3 both give false.
bool isRetinaScreen() { return sys::DeviceInfo::current().screen().scale == 2.0; }

// Whole seconds of a span, truncated toward zero; spans beyond what a clock
// text can show (and NaN) are held at the limits instead of overflowing.
long long wholeSeconds(double seconds) {
  if (std::isnan(seconds)) return 0;
  constexpr double kLimit = 9.0e15;
  return static_cast<long long>(std::clamp(seconds, -kLimit, kLimit));
}

std::string durationClockText(double seconds) {
  const long long total = wholeSeconds(seconds);
  char text[96];
  // For 3725.9 seconds the total is 3725, giving "1:2:5". Fields are not zero-padded, and a
  // negative span makes every field negative or zero: -61 gives "0:-1:-1".
  std::snprintf(text, sizeof text, "%lld:%lld:%lld", total / 3600, total / 60 % 60, total % 60);
  return text;
}

std::string durationDayClockText(double seconds) {
  const long long total = wholeSeconds(seconds);
  char text[128];
  // For 90061 seconds (one day, hour, minute and second) this gives "1:1:1:1".
  std::snprintf(text, sizeof text, "%lld:%lld:%lld:%lld", total / 86400, total / 3600 % 24, total / 60 % 60,
                total % 60);
  return text;
}

bool isCameraAvailable() { return sys::DeviceInfo::current().cameraAvailable(); }

constexpr double kPi = 3.141592653589793;
double degreesToRadians(double degrees) { return degrees * kPi / 180.0; }
double radiansToDegrees(double radians) { return radians * 180.0 / kPi; }

// The platform's alert with one button and no delegate: the tap only closes it.
void presentPlatformAlert(const std::string& title, const std::string& message, const std::string& button) {
  ui::AlertView::make(title, message, {}, button)->show();
}

// The presenter is held atomically, so it can be swapped from any thread while the main queue
// reads it; it starts as the platform alert.
std::atomic<PromptAlertPresenter>& promptPresenter() {
  static std::atomic<PromptAlertPresenter> presenter{presentPlatformAlert};
  return presenter;
}

void showPromptAlert(std::string_view message) {
  // The message is copied because the string_view may not outlive the call, and the block runs
  // later on the main queue. The presenter is loaded only when the block runs, so a replacement
  // set before then is the one used.
  std::string text(message);
  // Alerts belong to the main thread, whoever asks for one.
  sys::MainQueue::async([text = std::move(text)] { promptPresenter().load()("提示", text, "确定"); });
}

bool isConnectionFailureOrTimeout(const sys::Error& error) {
  // Only these two codes in the HTTP domain count; every other error gives false.
  return error.domain == sys::kHttpErrorDomain &&
         (error.code == sys::kHttpConnectionFailure || error.code == sys::kHttpTimedOut);
}

// Deeper texts are refused before parsing: nothing the servers send nests
// this far, and the models walk what they are given.
constexpr int kMaxNesting = 256;

bool exceedsNesting(std::string_view text) {
  // A text with no more opening brackets in all (inside strings too) than
  // the limit cannot nest past it; counting them is far cheaper than
  // following the strings, and every ordinary reply stops here.
  size_t opening = 0;
  // Brackets inside strings are counted too, so this total is never less than the real depth.
  for (const char c : text) opening += static_cast<size_t>(c == '{') + static_cast<size_t>(c == '[');
  if (opening <= static_cast<size_t>(kMaxNesting)) return false;
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // A backslash skips the character after it, so an escaped quote does not end the string.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // Refuses as soon as the depth passes 256, for example on the 257th '[' opened before any is
      // closed. Closing brackets lower the depth, and extra closers may take it below zero.
      if (++depth > kMaxNesting) return true;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return false;
}

// Every text the reader cannot read gives the same error: the library's own
// words (which quote the text) are for the debug log only.
sys::Error unreadableJson(std::string_view why) {
  if (sys::Log::debugEnabled()) sys::Log::debug("json", std::string(why));
  // Every read failure gets code 1 and the same message; dictionaryFromJsonString and
  // arrayFromJsonString use code 2 for well-formed text of the wrong kind.
  return sys::Error{kJsonReaderErrorDomain, 1, "无法解析JSON数据"};
}

sys::Result<Json> parseJson(std::string_view text) {
  if (exceedsNesting(text)) return unreadableJson("nested deeper than " + std::to_string(kMaxNesting));
  try {
    // Parser exceptions become the error above, so callers only ever see a Result.
    return Json::parse(text);
  } catch (const Json::exception& e) {
    return unreadableJson(e.what());
  }
}

sys::Result<Json> dictionaryFromJsonString(std::string_view text) {
  auto parsed = parseJson(text);
  // A parse error passes through unchanged; only a successfully parsed non-object becomes the
  // code-2 error.
  if (parsed && !parsed->is_object()) return sys::Error{kJsonReaderErrorDomain, 2, "JSON text is not an object"};
  return parsed;
}

sys::Result<Json> arrayFromJsonString(std::string_view text) {
  auto parsed = parseJson(text);
  if (parsed && !parsed->is_array()) return sys::Error{kJsonReaderErrorDomain, 2, "JSON text is not an array"};
  return parsed;
}

std::string serializeText(const Json& value) { return JsonWriter::write(value); }

// The reader refuses ill-formed UTF-8 itself.
std::optional<Json> jsonFromDataBeginningWith(const Bytes& data, char first) {
  // The first byte must be exactly the expected bracket. Leading white space or a byte order mark
  // gives nullopt without any parsing.
  if (data.empty() || data.front() != static_cast<uint8_t>(first)) return std::nullopt;
  auto parsed = parseJson(asView(data));
  if (!parsed) return std::nullopt;
  return std::move(parsed).value();
}

std::optional<Json> arrayFromJsonData(const Bytes& data) { return jsonFromDataBeginningWith(data, '['); }
std::optional<Json> dictionaryFromJsonData(const Bytes& data) { return jsonFromDataBeginningWith(data, '{'); }

sys::Result<Json> dictionaryFromXmlString(std::string_view text) { return XMLReader::dictionaryForXMLString(text); }

std::string base64Encode(const Bytes& data) { return codec::base64Encode(data); }
std::optional<Bytes> base64Decode(std::string_view text) { return codec::base64Decode(text); }

std::optional<ui::Color> colorFromHexString(std::string_view text) {
  return UIColorQZCategory::colorFromHexString(text);
}

std::string desEncryptToString(std::string_view text, std::string_view key) {
  return asText(codec::desEncryptToBase64(asBytes(text), asBytes(key)));
}

std::optional<std::string> desDecryptToString(std::string_view base64, std::string_view key) {
  // A failed decryption gives nullopt, and so does plain text that is not valid UTF-8.
  const auto plain = codec::desDecryptFromBase64(asBytes(base64), asBytes(key));
  if (!plain) return std::nullopt;
  std::string text = asText(*plain);
  if (!codec::isValidUtf8(text)) return std::nullopt;
  return text;
}

std::optional<std::string> jsonStringFromArray(const Json& value) {
  // An empty array gives nullopt, whereas jsonStringFromDictionary accepts an empty object.
  if (!isNonEmptyArray(value)) return std::nullopt;
  return JsonWriter::write(value);
}

std::optional<std::string> jsonStringFromDictionary(const Json& value) {
  if (!isDictionary(value)) return std::nullopt;
  return JsonWriter::write(value);
}

std::string escapeHtml(std::string_view text) { return codec::escapeHtml(text); }
std::string unescapeHtml(std::string_view text) { return codec::unescapeHtml(text); }
std::string escapeUriComponent(std::string_view text) { return codec::escapeUriComponent(text); }
std::string unescapeUriComponent(std::string_view text) { return codec::unescapeUriComponent(text); }
std::string sha1Digest(std::string_view text) { return codec::sha1Base64(text); }
std::string hmacSha1(std::string_view key, std::string_view message) { return codec::hmacSha1Base64(key, message); }

}  // namespace

// Entries are positional: each initializes the next member of CommonUtilityTable, so reordering or
// inserting here shifts every later slot. Some functions appear in two slots.
const CommonUtilityTable commonUtilityTable = {
    resourcePath,                  // 0
    bundleResourcePath,            // 1
    currentDateMinuteText,         // 2
    currentDateStampText,          // 3
    safeTrimmedString,             // 4
    hasContent,                    // 5
    isNonEmptyString,              // 6
    isNonEmptyArray,               // 7
    isDictionary,                  // 8
    newUuidString,                 // 9
    sharedDeviceId,                // 10
    advertisingId,                 // 11
    deviceModelName,               // 12
    requestSdkVersion,             // 13
    clientVersionText,             // 14
    systemVersionString,           // 15
    systemVersionTimesTen,         // 16
    md5LowerHex,                   // 17
    signParamsWithSalt,            // 18
    screenResolutionText,          // 19
    encryptedMacAddress,           // 20
    encryptedMacAddress,           // 21
    deviceTypeCode,                // 22
    networkTypeName,               // 23
    clientDeviceParams,            // 24
    firstObjectOfClass,            // 25
    isRetinaScreen,                // 26
    durationClockText,             // 27
    durationDayClockText,          // 28
    isCameraAvailable,             // 29
    degreesToRadians,              // 30
    radiansToDegrees,              // 31
    showPromptAlert,               // 32
    isConnectionFailureOrTimeout,  // 33
    dictionaryFromJsonString,      // 34
    arrayFromJsonString,           // 35
    serializeText,                 // 36
    serializeText,                 // 37
    dictionaryFromXmlString,       // 38
    base64Encode,                  // 39
    base64Decode,                  // 40
    colorFromHexString,            // 41
    desEncryptToString,            // 42
    desDecryptToString,            // 43
    jsonStringFromArray,           // 44
    jsonStringFromDictionary,      // 45
    arrayFromJsonData,             // 46
    dictionaryFromJsonData,        // 47
    escapeHtml,                    // 48
    unescapeHtml,                  // 49
    escapeUriComponent,            // 50
    unescapeUriComponent,          // 51
    base64Encode,                  // 52
    base64Decode,                  // 53
    sha1Digest,                    // 54
    hmacSha1,                      // 55
};

// Adding or removing a member of CommonUtilityTable changes its size, so this check fails to
// compile until the count agrees.
static_assert(sizeof(CommonUtilityTable) == 56 * sizeof(void (*)()), "the table has 56 slots");

void setPromptAlertPresenter(PromptAlertPresenter presenter) {
  // A null presenter restores the platform alert, so the atomic never holds null.
  promptPresenter().store(presenter ? presenter : presentPlatformAlert);
}

const Json& valueForKey(const Json& dictionary, std::string_view key) {
  // A missing key or a non-object input returns a reference to one static null value that lives
  // for the whole program; no key is ever inserted.
  static const Json kNothing;
  if (!dictionary.is_object()) return kNothing;
  const auto it = dictionary.find(key);
  return it == dictionary.end() ? kNothing : *it;
}

std::string textOfValue(const Json& value) {
  // Strings come back raw, booleans as "1" or "0", and numbers and containers as JsonWriter writes
  // them. Null and any other type give an empty text.
  switch (value.type()) {
    case Json::value_t::string: return value.get<std::string>();
    case Json::value_t::boolean: return value.get<bool>() ? "1" : "0";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
    case Json::value_t::array:
    case Json::value_t::object: return JsonWriter::write(value);
    default: return "";
  }
}

namespace {

size_t skipBlanks(const std::string& text, size_t i) {
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
    ++i;
  }
  return i;
}

}  // namespace

long long integerOfValue(const Json& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  // Before the signed test, which unsigned numbers pass too.
  if (value.is_number_unsigned()) {
    // Unsigned values above LLONG_MAX are held at LLONG_MAX.
    return static_cast<long long>(std::min(value.get<unsigned long long>(),
                                           static_cast<unsigned long long>(LLONG_MAX)));
  }
  if (value.is_number_integer()) return value.get<long long>();
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // Finite floats below 9e18 in magnitude are truncated toward zero; NaN, infinities and larger
    // values give 0.
    return std::isfinite(d) && std::fabs(d) < 9e18 ? static_cast<long long>(d) : 0;
  }
  if (!value.is_string()) return 0;
  const auto& text = value.get_ref<const std::string&>();
  size_t i = skipBlanks(text, 0);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The magnitude is held at the limit of its sign instead of overflowing.
  const unsigned long long limit = static_cast<unsigned long long>(LLONG_MAX) + (negative ? 1 : 0);
  unsigned long long n = 0;
  // Reading stops at the first non-digit, so "12abc" gives 12, and "abc" or "" gives 0.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    const unsigned digit = static_cast<unsigned>(text[i] - '0');
    // The test catches overflow before the multiply. With limit LLONG_MAX, "9223372036854775808"
    // reaches n = 922337203685477580 with digit 8. There (limit - 8) / 10 is 922337203685477579,
    // which is less than n, so n is held at limit.
    n = n > (limit - digit) / 10 ? limit : n * 10 + digit;
  }
  if (!negative) return static_cast<long long>(n);
  // The negative limit is 2^63, which no long long holds, so that one magnitude maps straight to
  // LLONG_MIN and every smaller one is negated.
  return n == limit ? LLONG_MIN : -static_cast<long long>(n);
}

bool boolOfValue(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  // Numbers are compared as doubles, so 0.5 is true and -0.0 is false.
  if (value.is_number()) return value.get<double>() != 0;
  if (!value.is_string()) return false;
  const auto& text = value.get_ref<const std::string&>();
  size_t i = skipBlanks(text, 0);
  // After optional blanks and one sign, leading zeros are skipped and the first remaining
  // character decides. So "yes", "true" and "007" are true, while "0", "-0.5" and "no" are false.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  while (i < text.size() && text[i] == '0') ++i;
  if (i >= text.size()) return false;
  const char c = text[i];
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

double doubleOfValue(const Json& value) {
  double number = 0;
  if (value.is_number()) {
    number = value.get<double>();
  } else if (value.is_string()) {
    // strtod reads the longest number prefix, so text with none gives 0.
    number = std::strtod(value.get_ref<const std::string&>().c_str(), nullptr);
  } else if (value.is_boolean()) {
    number = value.get<bool>() ? 1 : 0;
  }
  // Infinities and NaN, whatever their source, become 0.
  return std::isfinite(number) ? number : 0;
}

std::string moneyText(const Json& value) {
  const double number = doubleOfValue(value);
  char text[400];  // room for the largest double in fixed notation
  // Always two decimals: 2.5 gives "2.50", and text that is not a number gives "0.00".
  std::snprintf(text, sizeof text, "%0.2f", number);
  return text;
}

}  // namespace mirevo
