/*
 * Builds the statistics library's page-view, click and order records as JSON objects, then queues
 * them for the library. The builders only read their arguments; a caller first gathers the
 * positions with RecordPositions::current, the time with nowTimeStamp and the uid with
 * currentRecordUid, builds a record and passes it to handOverRecord.
 */
#include "Classes/App/StatisticsHooks.h"

#include <chrono>
#include <cstdio>

#include "Classes/Address/AddressManager.h"
#include "Classes/Login/AccountManager.h"
#include "platform/sys/RunLoop.h"
#include "statistics/QZQTA/QTA/QZQTA.h"

namespace mirevo {
namespace {

// An absent optional leaves the key out; an empty string is still written.
void putIfGiven(Json& record, const char* key, const std::optional<std::string>& value) {
  if (value) record[key] = *value;
}

}  // namespace

RecordPositions RecordPositions::current() {
  const auto& address = AddressManager::sharedAddressManager();
  // The braces fill the fields in declaration order: delivery longitude and latitude, then the
  // device pair.
  return {address.longitude, address.latitude, address.gpsLontitude, address.gpsLatitude};
}

std::string nowTimeStamp() {
  const auto since1970 = sys::RunLoop::main().wallNow().time_since_epoch();
  // Seconds since the epoch as a double times 1000; "%f" then writes six decimals, e.g. 1.5 s
  // becomes "1500.000000".
  const double milliseconds = std::chrono::duration<double>(since1970).count() * 1000.0;
  char text[64];
  std::snprintf(text, sizeof text, "%f", milliseconds);
  return text;
}

Json pageViewRecord(const std::string& pageTs, const RecordPositions& at,
                    const std::string& pageName) {
  Json record = Json::object();
  record["page_ts"] = pageTs;
  // If either delivery text is empty, neither delivery key is written.
  if (!at.latitude.empty() && !at.longitude.empty()) {
    record["addressLongitude"] = at.longitude;
    record["addressLatitude"] = at.latitude;
  }
  record["gpsLontitude"] = at.gpsLontitude;
  record["gpsLatitude"] = at.gpsLatitude;
  record["page_name"] = pageName;
  return record;
}

Json clickRecord(const std::string& pageTs, const std::string& uid, const RecordPositions& at,
                 const std::string& pageName, const ClickArguments& args) {
  Json record = Json::object();
  record["uid"] = uid;
  record["page_ts"] = pageTs;
  record["lon"] = at.gpsLontitude;
  record["lat"] = at.gpsLatitude;
  record["page_name"] = pageName;
  putIfGiven(record, "page_param", args.pageParam);
  putIfGiven(record, "event_id", args.eventId);
  putIfGiven(record, "event_func", args.eventFunc);
  putIfGiven(record, "event_param", args.eventParam);
  putIfGiven(record, "next_page_name", args.nextPageName);
  putIfGiven(record, "next_page_param", args.nextPageParam);
  putIfGiven(record, "search_screening", args.searchScreening);
  putIfGiven(record, "search_result", args.searchResult);
  return record;
}

Json orderRecord(const std::string& pageTs, const std::string& uid, const RecordPositions& at,
                 const std::string& lastPageName, const Json& orderId, const Json& totalPrice) {
  Json record = Json::object();
  record["uid"] = uid;
  record["page_ts"] = pageTs;
  record["lon"] = at.gpsLontitude;
  record["lat"] = at.gpsLatitude;
  record["lv1_page_name"] = lastPageName;
  // A null Json leaves the key out; any other value, zero and empty text included, is written as
  // given.
  if (!orderId.is_null()) record["sale_ord_id"] = orderId;
  if (!totalPrice.is_null()) record["order_total_fee"] = totalPrice;
  return record;
}

void handOverRecord(sys::OperationQueue* queue, int type, Json record) {
  if (!queue) return;
  // The record moves into the closure, so the library call runs later on the queue with its own
  // copy; with a null queue the record is dropped.
  queue->addOperation([type, record = std::move(record)] { QZQTA::recordWithType(type, record); });
}

// The pin is read at each call, so a record carries the account logged in at that moment.
std::string currentRecordUid() { return AccountManager::shareInstance().pin(); }

}  // namespace mirevo
