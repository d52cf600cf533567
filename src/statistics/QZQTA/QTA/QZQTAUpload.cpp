// The upload policy and sender of QZQTA: when to upload, one batch at a
// time, the collector's form, the reply, and the lifecycle reactions.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "Common/codec/UriEscaping.h"
#include "Common/codec/Utf8.h"
#include "platform/sys/RunLoop.h"
#include "statistics/QZQTA/QTA/QTAText.h"
#include "statistics/QZQTA/QTA/QTAUtils.h"
#include "statistics/QZQTA/QTA/QZQTA.h"

namespace mirevo {
namespace {

double nowSeconds() {
  return std::chrono::duration<double>(sys::RunLoop::main().wallNow().time_since_epoch()).count();
}

std::string idText(const Json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

using FormFields = std::vector<std::pair<std::string, std::string>>;

std::string formText(const FormFields& fields) {
  std::string form;
  for (const auto& [name, value] : fields) {
    if (!form.empty()) form += "&";
    form += name + "=" + QZQTA::urlEscape(value);
  }
  return form;
}

}  // namespace

// Counts itself among the unsettled uploads from its request until it is
// settled: rows deleted after delivery, a failed reply, or, when the request
// is dropped unsent from the network queue, its destruction with it (a
// dropped request runs no deferred check: it goes with a lifecycle event or
// the library's end, and its rows wait for the next record).
class QZQTA::UnsettledUpload {
 public:
  explicit UnsettledUpload(QZQTA& owner) : owner_(owner) {
    std::lock_guard lock(owner_.uploadsMutex_);
    ++owner_.unsettledUploads_;
  }
  ~UnsettledUpload() { end(false); }
  UnsettledUpload(const UnsettledUpload&) = delete;
  UnsettledUpload& operator=(const UnsettledUpload&) = delete;

  void settle() { end(true); }

 private:
  void end(bool runDeferredCheck) {
    if (!settled_.exchange(true)) owner_.uploadSettled(runDeferredCheck);
  }

  QZQTA& owner_;
  std::atomic<bool> settled_{false};
};

bool QZQTA::deferCheckWhileUnsettled() {
  std::lock_guard lock(uploadsMutex_);
  if (unsettledUploads_ == 0) return false;
  checkDeferred_ = true;
  return true;
}

void QZQTA::uploadSettled(bool runDeferredCheck) {
  bool check = false;
  {
    std::lock_guard lock(uploadsMutex_);
    if (--unsettledUploads_ > 0) return;
    check = std::exchange(checkDeferred_, false) && runDeferredCheck;
  }
  if (check) {
    const uint64_t generation = generation_;
    operateQueue().addOperation([this, generation] { checkAndSend(generation); });
  }
}

void QZQTA::checkAndSendData() { checkAndSend(generation_); }

void QZQTA::checkAndSendPerformancePVData() { checkAndSend(generation_); }

void QZQTA::queryAndSendPerformancePVData() { queryAndSend(generation_); }

void QZQTA::sendPerformancePVData(const std::vector<Json>& batch) { send(batch, generation_); }

void QZQTA::checkAndSend(uint64_t generation) {
  if (generation != generation_ || ending_) return;
  log("Begin checkAndSendPerformancePVData");
  const std::string networkType = QTAUtils::getNetWorkType();
  const auto queue = databaseQueue();
  if (!queue) return;
  auto& strategy = performancePVStrategy();
  bool startRead = false;
  queue->inDatabase([&](SqliteDatabase& db) {
    if (!strategy.isSendEnabled) return;
    const int64_t count = rowCount(db);
    log([&] { return "checkAndSendPerformancePVData record count:" + std::to_string(count); });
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
  log([&] { return "Begin queryAndSendPerformancePVData, status:" + std::to_string(strategy.isSendingData ? 1 : 0); });
  // One upload at a time, and none while the last one's rows are deleted.
  // After a lifecycle event frees the flag, an older upload may still be on
  // its way with rows that stay stored until it settles: a batch read now
  // would send them a second time.
  if (strategy.isSendingData || strategy.isDeletingData || deferCheckWhileUnsettled()) return;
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
  log([&] { return "Begin sendPerformancePVData, status:" + std::to_string(strategy.isSendingData ? 1 : 0); });
  // A lifecycle event since the batch was read: this upload is cancelled.
  // Nothing of a newer generation can hold the flag yet, since its batch read
  // queues behind this step.
  if (generation != generation_) {
    strategy.isSendingData = false;
    return;
  }
  if (nowSeconds() - static_cast<double>(strategy.lastFailedTimestamp) < kQTAPauseAfterFailure) {
    log([] { return "Timeinterval since last fail < " + std::to_string(static_cast<int>(kQTAPauseAfterFailure)); });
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
  auto upload = std::make_shared<UnsettledUpload>(*this);
  requestURL(kQTACollectorURL.value() + "/log.gif", body,
             [this, ids = std::move(ids), generation, upload](const sys::HttpResult& result) {
               handleReply(result, ids, generation, upload);
             });
}

void QZQTA::requestURL(const std::string& url, const Json& body, CompletionHandler completionHandler) {
  networkQueue().addOperation([this, url, body, completionHandler = std::move(completionHandler)] {
    const auto text = QTAUtils::stringFromJson(body);
    if (!text) {
      log([&] {
        return "json serialization failed for " +
               qta::redactIdentifiers(body).dump(-1, ' ', false, Json::error_handler_t::replace);
      });
      // Counts as a failed upload, so the sender is not left busy.
      if (completionHandler) {
        completionHandler(sys::Error{kQTAErrorDomain, 1, "json serialization failed"});
      }
      return;
    }
    char rm[64];
    std::snprintf(rm, sizeof rm, "%f", nowSeconds());
    const FormFields fields = {
        {"t", kQTATypeIdentifier.value()}, {"m", kQTAAccountIdentifier.value()}, {"uid", uid()}, {"sid", ""},
        {"ref", ""}, {"rm", rm}, {"v", *text},
    };
    const std::string form = formText(fields);
    log([&] {
      // The log shows neither the user's id nor the identifiers inside records.
      FormFields shown = fields;
      for (auto& [name, value] : shown) {
        if (name == "uid") value = "***";
        if (name == "v") value = qta::redactIdentifiers(body).dump(-1, ' ', false, Json::error_handler_t::replace);
      }
      return "sending datastring:" + formText(shown);
    });

    sys::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = form;
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    request.timeout = sys::Seconds(std::strtod(kQTAUploadTimeout.value().c_str(), nullptr));
    // The user's pin (`uid`) and the device identifiers inside the records.
    request.carriesSecrets = true;
    const auto result = sys::HttpClient::shared().sendSync(request);
    if (completionHandler) completionHandler(result);
  });
}

void QZQTA::handleReply(const sys::HttpResult& result, const std::vector<std::string>& ids, uint64_t generation,
                        const std::shared_ptr<UnsettledUpload>& upload) {
  auto& strategy = performancePVStrategy();
  // After a lifecycle event the flag belongs to the uploads that came since.
  const bool current = generation == generation_;
  if (result.ok() && result->status != 200) {
    log([&] { return "send data failed with status " + std::to_string(result->status); });
    strategy.lastFailedTimestamp = nowWholeSeconds();
    if (current) strategy.isSendingData = false;
    upload->settle();
    return;
  }
  if (result.ok()) {
    log([&] { return "send data succeed with status " + std::to_string(result->status); });
    log([&] { return "send data succeed with responsestring: " + codec::makeValidUtf8(result->body); });
    // The flag stays set until the deletion takes over.
    operateQueue().addOperation([this, ids, generation, upload] {
      removeSentData(ids, kQTAPerformancePVTable, generation);
      upload->settle();
    });
    return;
  }
  // A time-out is a failure like any other: the collector may never have
  // taken the rows, so they stay and go again after the pause.
  log([&] { return "send data failed: " + result.error().message; });
  strategy.lastFailedTimestamp = nowWholeSeconds();
  if (current) strategy.isSendingData = false;
  upload->settle();
}

std::string QZQTA::urlEscape(std::string_view text) {
  // Non-ASCII characters travel as their GB 18030 bytes; text that is not
  // UTF-8 cannot be converted and is escaped byte for byte.
  const std::string bytes = qta::convertCharset(text, "UTF-8", "GB18030").value_or(std::string(text));
  return codec::escapeUriComponent(bytes);
}

void QZQTA::cancelPendingUploads() {
  ++generation_;
  networkQueue().cancelAllOperations();
  // Store steps and deletions on the operate queue still complete: accepted
  // records are never dropped; the upload steps queued there see the new
  // generation and stop.
  performancePVStrategy().isSendingData = false;
}

void QZQTA::onWillApplicationEnterBackground() { cancelPendingUploads(); }

void QZQTA::onDidApplicationRecvMemoryWarning() { cancelPendingUploads(); }

void QZQTA::onDidApplicationBecomeActive() {}

}  // namespace mirevo
