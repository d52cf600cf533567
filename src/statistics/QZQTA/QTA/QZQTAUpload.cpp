// The upload policy and sender of QZQTA: when to upload, one batch at a
// time, the collector's form, the reply, and the lifecycle reactions.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/sys/RunLoop.h"
#include "statistics/QZQTA/QTA/QTAText.h"
#include "statistics/QZQTA/QTA/QTAUtils.h"
#include "statistics/QZQTA/QTA/QZQTA.h"

namespace mirevo {
namespace {

double nowSeconds() {
  return std::chrono::duration<double>(sys::RunLoop::main().wallNow().time_since_epoch()).count();
}

int64_t nowWholeSeconds() { return static_cast<int64_t>(nowSeconds()); }

std::string idText(const Json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

void QZQTA::checkAndSendData() { checkAndSend(generation_); }

void QZQTA::checkAndSendPerformancePVData() { checkAndSend(generation_); }

void QZQTA::queryAndSendPerformancePVData() { queryAndSend(generation_); }

void QZQTA::sendPerformancePVData(const std::vector<Json>& batch) { send(batch, generation_); }

void QZQTA::checkAndSend(uint64_t generation) {
  if (generation != generation_) return;
  log("Begin checkAndSendPerformancePVData");
  const std::string networkType = QTAUtils::getNetWorkType();
  const auto queue = databaseQueue();
  if (!queue) return;
  auto& strategy = performancePVStrategy();
  bool startRead = false;
  queue->inDatabase([&](SqliteDatabase& db) {
    if (!strategy.isSendEnabled) return;
    const int64_t count = rowCount(db);
    log("checkAndSendPerformancePVData record count:" + std::to_string(count));
    // No network, or one the policy does not know, uploads nothing.
    if (!QTAStrategy::isUploadNetworkType(networkType)) return;
    if (count >= strategy.minLinesForNetworkType(networkType)) {
      if (networkType == "4G") log("4g sending1 pv data");
      startRead = true;
      return;
    }
    const auto oldest = oldestOccurTime(db);
    if (!oldest) return;
    const double age = nowSeconds() - static_cast<double>(*oldest);
    if (age >= static_cast<double>(strategy.minIntervalForNetworkType(networkType))) {
      if (networkType == "4G") log("4g sending2 pv data");
      startRead = true;
    }
  });
  if (startRead) operateQueue().addOperation([this, generation] { queryAndSend(generation); });
}

void QZQTA::queryAndSend(uint64_t generation) {
  if (generation != generation_) return;
  auto& strategy = performancePVStrategy();
  log("Begin queryAndSendPerformancePVData, status:" + std::to_string(strategy.isSendingData ? 1 : 0));
  // One upload at a time, and none while the last one's rows are deleted.
  if (strategy.isSendingData || strategy.isDeletingData) return;
  strategy.isSendingData = true;
  log("queryAndSendPerformancePVData called");
  const int64_t batchSize = strategy.getMinLinesByNetwork();
  std::vector<Json> batch;
  if (const auto queue = databaseQueue()) {
    queue->inDatabase([&](SqliteDatabase& db) { batch = oldestPerformancePV(db, batchSize); });
  }
  if (batch.empty()) {
    strategy.isSendingData = false;
    return;
  }
  operateQueue().addOperation([this, batch = std::move(batch), generation] { send(batch, generation); });
}

void QZQTA::send(const std::vector<Json>& batch, uint64_t generation) {
  auto& strategy = performancePVStrategy();
  log("Begin sendPerformancePVData, status:" + std::to_string(strategy.isSendingData ? 1 : 0));
  // A lifecycle event since the batch was read: this upload is cancelled.
  // Nothing of a newer generation can hold the flag yet, since its batch read
  // queues behind this step.
  if (generation != generation_) {
    strategy.isSendingData = false;
    return;
  }
  if (nowSeconds() - static_cast<double>(strategy.lastFailedTimestamp) < kQTAPauseAfterFailure) {
    log("Timeinterval since last fail < " + std::to_string(static_cast<int>(kQTAPauseAfterFailure)));
    strategy.isSendingData = false;
    return;
  }
  std::vector<std::string> ids;
  Json records = Json::array();
  for (const auto& record : batch) {
    Json copy = record;
    if (const auto it = copy.find("id"); it != copy.end()) {
      ids.push_back(idText(*it));
      copy.erase(it);
    }
    copy.erase("occurTime");
    records.push_back(std::move(copy));
  }
  Json body = Json::object();
  body["data"] = std::move(records);
  requestURL(kQTACollectorURL.value() + "/log.gif", body,
             [this, ids = std::move(ids), generation](const sys::HttpResult& result) {
               handleReply(result, ids, generation);
             });
}

void QZQTA::requestURL(const std::string& url, const Json& body, CompletionHandler completionHandler) {
  networkQueue().addOperation([this, url, body, completionHandler = std::move(completionHandler)] {
    const auto text = QTAUtils::stringFromJson(body);
    if (!text) {
      log("json serialization failed for " +
          qta::redactIdentifiers(body).dump(-1, ' ', false, Json::error_handler_t::replace));
      // Counts as a failed upload, so the sender is not left busy.
      if (completionHandler) {
        completionHandler(sys::Error{kQTAErrorDomain, 1, "json serialization failed"});
      }
      return;
    }
    char rm[64];
    std::snprintf(rm, sizeof rm, "%f", nowSeconds());
    const std::string uid = this->uid();
    const std::pair<std::string, std::string> fields[] = {
        {"t", kQTATypeIdentifier.value()}, {"m", kQTAAccountIdentifier.value()}, {"uid", uid}, {"sid", ""},
        {"ref", ""}, {"rm", rm}, {"v", *text},
    };
    std::string form;
    std::string logged;
    for (const auto& [name, value] : fields) {
      if (!form.empty()) {
        form += "&";
        logged += "&";
      }
      form += name + "=" + urlEscape(value);
      // The log shows neither the user's id nor the identifiers inside records.
      std::string shown = value;
      if (name == "uid") shown = "***";
      if (name == "v") shown = qta::redactIdentifiers(body).dump(-1, ' ', false, Json::error_handler_t::replace);
      logged += name + "=" + urlEscape(shown);
    }
    log("sending datastring:" + logged);

    sys::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = form;
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    request.timeout = sys::Seconds(std::strtod(kQTAUploadTimeout.value().c_str(), nullptr));
    const auto result = sys::HttpClient::shared().sendSync(request);
    if (completionHandler) completionHandler(result);
  });
}

void QZQTA::handleReply(const sys::HttpResult& result, const std::vector<std::string>& ids, uint64_t generation) {
  auto& strategy = performancePVStrategy();
  // After a lifecycle event the flag belongs to the uploads that came since.
  const bool current = generation == generation_;
  if (result.ok() && result->status != 200) {
    log("send data failed with status " + std::to_string(result->status));
    strategy.lastFailedTimestamp = nowWholeSeconds();
    if (current) strategy.isSendingData = false;
    return;
  }
  if (result.ok()) {
    log("send data succeed with status " + std::to_string(result->status));
    log("send data succeed with responsestring: " + result->body);
    log("send data succeed with responsestring: " + qta::makeValidUtf8(result->body));
    // The flag stays set until the deletion takes over.
    operateQueue().addOperation(
        [this, ids, generation] { removeSentData(ids, kQTAPerformancePVTable, generation); });
    return;
  }
  // A time-out is a failure like any other: the collector may never have
  // taken the rows, so they stay and go again after the pause.
  log("send data failed: " + result.error().message);
  strategy.lastFailedTimestamp = nowWholeSeconds();
  if (current) strategy.isSendingData = false;
}

std::string QZQTA::urlEscape(std::string_view text) {
  // Non-ASCII characters travel as their GB 18030 bytes; text that is not
  // UTF-8 cannot be converted and is escaped byte for byte.
  const std::string bytes = qta::convertCharset(text, "UTF-8", "GB18030").value_or(std::string(text));
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

void QZQTA::cancelPendingUploads() {
  ++generation_;
  startupOperateQueue().cancelAllOperations();
  networkQueue().cancelAllOperations();
  // Store steps and deletions on the operate queue still complete: accepted
  // records are never dropped; the upload steps queued there see the new
  // generation and stop.
  operateQueue();
  performancePVStrategy().isSendingData = false;
}

void QZQTA::onWillApplicationEnterBackground() { cancelPendingUploads(); }

void QZQTA::onDidApplicationRecvMemoryWarning() { cancelPendingUploads(); }

void QZQTA::onDidApplicationBecomeActive() {}

}  // namespace mirevo
