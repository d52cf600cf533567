#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/ui/Color.h"
#include "Common/codec/Bytes.h"
#include "platform/sys/Error.h"
#include "platform/sys/Json.h"

namespace mirevo {

// An object in a collection searched by exact class: the object and its
// dynamic class, taken when the reference is made.
struct ObjectRef {
  std::shared_ptr<void> object;
  const std::type_info* dynamicClass = nullptr;

  template <class T>
  static ObjectRef of(const std::shared_ptr<T>& object) {
    if (!object) return {};
    return {std::const_pointer_cast<void>(std::static_pointer_cast<const void>(object)), &typeid(*object)};
  }
};

// The common helper table: one constant record of plain functions that code
// in every subsystem calls through its slots (`commonUtilityTable.hasContent(v)`),
// never by a name of its own. Slots keep the record's order.
//
// Server values are `Json`. JSON null stands for both "no value" and the
// null placeholder of a server list or dictionary; the tests treat both
// alike, and `safeTrimmedString` turns both into the empty text, so a
// missing value never travels on as null.
struct CommonUtilityTable {
  std::optional<std::string> (*resourcePath)(std::string_view name, std::string_view type);        // 0
  std::optional<std::string> (*bundleResourcePath)(std::string_view name, std::string_view type);  // 1
  std::string (*currentDateMinuteText)();                                                          // 2
  std::string (*currentDateStampText)();                                                           // 3
  Json (*safeTrimmedString)(const Json& value);                                                    // 4
  bool (*hasContent)(const Json& value);                                                           // 5
  bool (*isNonEmptyString)(const Json& value);                                                     // 6
  bool (*isNonEmptyArray)(const Json& value);                                                      // 7
  bool (*isDictionary)(const Json& value);                                                         // 8
  std::string (*newUuidString)();                                                                  // 9
  std::string (*sharedDeviceId)();                                                                 // 10
  std::string (*advertisingId)();                                                                  // 11
  std::string (*deviceModelName)();                                                                // 12
  std::string (*requestSdkVersion)();                                                              // 13
  std::string (*clientVersionText)();                                                              // 14
  std::string (*systemVersionString)();                                                            // 15
  int (*systemVersionTimesTen)();                                                                  // 16
  std::optional<std::string> (*md5LowerHex)(const Json& value);                                    // 17
  std::optional<std::string> (*signParamsWithSalt)(const Json& list);                              // 18
  std::string (*screenResolutionText)();                                                           // 19
  std::string (*encryptedMacAddress)();                                                            // 20
  std::string (*macAddressDeviceId)();                                                             // 21
  int (*deviceTypeCode)();                                                                         // 22
  std::string (*networkTypeName)();                                                                // 23
  Json (*clientDeviceParams)();                                                                    // 24
  std::shared_ptr<void> (*firstObjectOfClass)(const std::type_info& cls,
                                              const std::vector<ObjectRef>& collection);           // 25
  bool (*isRetinaScreen)();                                                                        // 26
  std::string (*durationClockText)(double seconds);                                                // 27
  std::string (*durationDayClockText)(double seconds);                                             // 28
  bool (*isCameraAvailable)();                                                                     // 29
  double (*degreesToRadians)(double degrees);                                                      // 30
  double (*radiansToDegrees)(double radians);                                                      // 31
  void (*showPromptAlert)(std::string_view message);                                               // 32
  bool (*isConnectionFailureOrTimeout)(const sys::Error& error);                                   // 33
  sys::Result<Json> (*dictionaryFromJsonString)(std::string_view text);                            // 34
  sys::Result<Json> (*arrayFromJsonString)(std::string_view text);                                 // 35
  std::string (*serializeArrayText)(const Json& list);                                             // 36
  std::string (*serializeDictionaryText)(const Json& dictionary);                                  // 37
  sys::Result<Json> (*dictionaryFromXmlString)(std::string_view text);                             // 38
  std::string (*base64EncodeData)(const Bytes& data);                                              // 39
  std::optional<Bytes> (*base64DecodeString)(std::string_view text);                               // 40
  std::optional<ui::Color> (*colorFromHexString)(std::string_view text);                          // 41
  std::string (*desEncryptToString)(std::string_view text, std::string_view key);                  // 42
  std::optional<std::string> (*desDecryptToString)(std::string_view base64, std::string_view key); // 43
  std::optional<std::string> (*jsonStringFromArray)(const Json& value);                            // 44
  std::optional<std::string> (*jsonStringFromDictionary)(const Json& value);                       // 45
  std::optional<Json> (*arrayFromJsonData)(const Bytes& data);                                     // 46
  std::optional<Json> (*dictionaryFromJsonData)(const Bytes& data);                                // 47
  std::string (*escapeHtml)(std::string_view text);                                                // 48
  std::string (*unescapeHtml)(std::string_view text);                                              // 49
  std::string (*escapeUriComponent)(std::string_view text);                                        // 50
  std::string (*unescapeUriComponent)(std::string_view text);                                      // 51
  std::string (*base64StringFromData)(const Bytes& data);                                          // 52
  std::optional<Bytes> (*dataFromBase64String)(std::string_view text);                             // 53
  std::string (*sha1Digest)(std::string_view text);                                                // 54
  std::string (*hmacSha1)(std::string_view key, std::string_view message);                         // 55
};

extern const CommonUtilityTable commonUtilityTable;

// Error domain of the JSON reader slots.
inline constexpr const char* kJsonReaderErrorDomain = "JsonReaderErrorDomain";

// Presents the prompt alert of slot 32 (title, message, button): the
// platform's alert unless a test puts a presenter of its own in its place;
// none restores the platform's.
using PromptAlertPresenter =
    void (*)(const std::string& title, const std::string& message, const std::string& button);
void setPromptAlertPresenter(PromptAlertPresenter presenter);

// Readers of server values beside the table: a field of a dictionary (null
// when absent or when `dictionary` is not one), the "%@" text of a value
// (a text as it is, a number in decimal, a flag as "1" or "0", containers as
// compact JSON, null as the empty text), and money as "%0.2f" of its number
// value (a text read as the number it begins with, anything else 0).
const Json& valueForKey(const Json& dictionary, std::string_view key);
std::string textOfValue(const Json& value);
std::string moneyText(const Json& value);
// The number value money and coordinates are read by: a number as it is, a
// text as the number it begins with, a flag as 1 or 0, anything else (and
// anything not finite) 0.
double doubleOfValue(const Json& value);
// The platform's integer and flag readings of a value: a number truncated, a
// flag as 1 or 0, a text by its leading integer ("12abc" is 12); an integer
// beyond long long's range (as a number or as digits) is held at the nearer
// limit. A text is true when, past blanks, a sign and zeros, it starts with
// Y, T or 1-9.
long long integerOfValue(const Json& value);
bool boolOfValue(const Json& value);

}  // namespace mirevo
