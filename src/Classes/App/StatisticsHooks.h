#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/sys/Json.h"
#include "platform/sys/OperationQueue.h"

namespace mirevo {

// Record types of the statistics library.
inline constexpr int kPageViewRecord = 1;
inline constexpr int kClickRecord = 3;
inline constexpr int kOrderRecord = 4;

// The positions a record carries, read when the hook is called: the
// delivery location and the device position of the delivery context.
struct RecordPositions {
  std::string longitude;
  std::string latitude;
  std::string gpsLontitude;
  std::string gpsLatitude;

  static RecordPositions current();
};

// The caller's part of a click record; an argument left out is absent from
// the record, an empty text is present.
struct ClickArguments {
  std::optional<std::string> pageParam;
  std::optional<std::string> eventId;
  std::optional<std::string> eventFunc;
  std::optional<std::string> eventParam;
  std::optional<std::string> nextPageName;
  std::optional<std::string> nextPageParam;
  std::optional<std::string> searchScreening;
  std::optional<std::string> searchResult;
};

// The current time in milliseconds since 1970, as "%f" writes it.
std::string nowTimeStamp();

// The three records, keys in the order the hooks put them in. A page view
// carries the delivery pair only when both texts are non-empty, the device
// pair always; clicks and orders carry the device position as "lon"/"lat".
Json pageViewRecord(const std::string& pageTs, const RecordPositions& at,
                    const std::string& pageName);
Json clickRecord(const std::string& pageTs, const std::string& uid, const RecordPositions& at,
                 const std::string& pageName, const ClickArguments& args);
Json orderRecord(const std::string& pageTs, const std::string& uid, const RecordPositions& at,
                 const std::string& lastPageName, const Json& orderId, const Json& totalPrice);

// Hands a finished record to the statistics library on `queue`; without a
// queue the record is dropped.
void handOverRecord(sys::OperationQueue* queue, int type, Json record);

// The current account's pin, for the records' "uid".
std::string currentRecordUid();

}  // namespace mirevo
