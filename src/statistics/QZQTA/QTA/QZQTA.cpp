#include "statistics/QZQTA/QTA/QZQTA.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>

#include "platform/sys/Log.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Singleton.h"
#include "statistics/QZQTA/QTA/QTAUtils.h"

namespace mirevo {

std::shared_ptr<QZQTA> QZQTA::makeSharedInstance() {
  auto instance = std::make_shared<QZQTA>(PrivateTag{});
  std::weak_ptr<QZQTA> weak = instance;
  auto& center = sys::NotificationCenter::defaultCenter();
  center.addObserver(weak, kUIApplicationDidEnterBackgroundNotification, [weak](const sys::Notification&) {
    if (auto self = weak.lock()) self->onWillApplicationEnterBackground();
  });
  center.addObserver(weak, kUIApplicationDidReceiveMemoryWarningNotification, [weak](const sys::Notification&) {
    if (auto self = weak.lock()) self->onDidApplicationRecvMemoryWarning();
  });
  center.addObserver(weak, kUIApplicationDidBecomeActiveNotification, [weak](const sys::Notification&) {
    if (auto self = weak.lock()) self->onDidApplicationBecomeActive();
  });
  return instance;
}

QZQTA::~QZQTA() {
  // Work of the queues refers to this object: let what was accepted finish.
  // The two queues hand work to each other (an upload step sends a request,
  // its reply queues the deletion of the delivered rows). Once the generation
  // has moved on no upload step sends, so the first pass ends every step that was
  // already past that check, and the second ends the requests they sent and
  // the deletions those queued.
  ending_ = true;
  ++generation_;
  for (int pass = 0; pass < 2; ++pass) {
    if (networkQueue_) {
      networkQueue_->cancelAllOperations();
      networkQueue_->waitUntilAllOperationsAreFinished();
    }
    if (operateQueue_) operateQueue_->waitUntilAllOperationsAreFinished();
  }
  if (startupOperateQueue_) startupOperateQueue_->cancelAllOperations();
}

QZQTA& QZQTA::sharedQTA() { return sys::Singleton<QZQTA>::get(); }

void QZQTA::setDebugMode(bool debug) { sharedQTA().setIsDebug(debug); }

bool QZQTA::getDebugMode() { return sharedQTA().isDebug(); }

void QZQTA::setAppUid(const std::string& uid) { sharedQTA().setUid(uid); }

void QZQTA::setAppVersionBundle(const std::string& version) { sharedQTA().setAppVersion(version); }

void QZQTA::setAppBuildVersion(const std::string& version) { sharedQTA().setBuildVersion(version); }

void QZQTA::setAppChannel(const std::string& channel) { sharedQTA().setChannel(channel); }

void QZQTA::start(int32_t projectID) {
  auto& self = sharedQTA();
  self.setProjectID(projectID);
  self.log("QTA started");
}

void QZQTA::recordWithType(int32_t type, const Json& data) {
  // Records arrive on background queues: the instance is held for the whole
  // call, so a reset on another thread cannot end it halfway.
  const auto owner = sys::Singleton<QZQTA>::pointer();
  auto& self = *owner;
  self.log("recordWithType called1");
  if (!self.performancePVStrategy().isSendEnabled || !data.is_object() || data.empty()) return;
  self.log("recordWithType called2");
  Json record = Json::object();
  for (const auto& [key, value] : data.items()) record[key] = self.wrapString(value);
  record["uid"] = self.uid();
  std::string networkType = QTAUtils::getNetWorkType();
  std::transform(networkType.begin(), networkType.end(), networkType.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  record["net_type"] = networkType;
  self.insertPerformancePVWithData(record, std::to_string(type));
}

std::string QZQTA::wrapString(const Json& value) const {
  switch (value.type()) {
    case Json::value_t::string: return value.get<std::string>();
    case Json::value_t::boolean: return value.get<bool>() ? "1" : "0";
    case Json::value_t::number_integer: return std::to_string(value.get<int64_t>());
    case Json::value_t::number_unsigned: return std::to_string(value.get<uint64_t>());
    case Json::value_t::number_float: {
      // The shortest text that reads back as the same number: 1.5, 2, 1e+20.
      char buffer[64];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.get<double>());
      return std::string(buffer, result.ptr);
    }
    // Null stands for a missing value, which a record carries as empty text.
    case Json::value_t::null:
    case Json::value_t::discarded: return {};
    case Json::value_t::object:
    case Json::value_t::array:
    case Json::value_t::binary: break;
  }
  // Nested values are kept as their description text, not as nested JSON.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

sys::OperationQueue& QZQTA::startupOperateQueue() {
  std::call_once(startupQueueOnce_,
                 [this] { startupOperateQueue_ = std::make_unique<sys::OperationQueue>("com.qz.startupopqueue.qta", 1); });
  return *startupOperateQueue_;
}

sys::OperationQueue& QZQTA::operateQueue() {
  std::call_once(operateQueueOnce_,
                 [this] { operateQueue_ = std::make_unique<sys::OperationQueue>("com.qz.opqueue.qta", 1); });
  return *operateQueue_;
}

sys::OperationQueue& QZQTA::networkQueue() {
  std::call_once(networkQueueOnce_,
                 [this] { networkQueue_ = std::make_unique<sys::OperationQueue>("com.qz.queue.qta", 1); });
  return *networkQueue_;
}

QTAStrategy& QZQTA::performancePVStrategy() {
  std::call_once(strategyOnce_, [this] { performancePVStrategy_ = std::make_unique<QTAStrategy>(); });
  return *performancePVStrategy_;
}

// The text fields are read and replaced whole, under one lock, since
// records and uploads read them from other threads.
std::string QZQTA::readField(const std::string& field) const {
  std::lock_guard lock(mutex_);
  return field;
}

void QZQTA::writeField(std::string& field, const std::string& value) {
  std::lock_guard lock(mutex_);
  field = value;
}

std::string QZQTA::channel() const { return readField(channel_); }
void QZQTA::setChannel(const std::string& channel) { writeField(channel_, channel); }
std::string QZQTA::appVersion() const { return readField(appVersion_); }
void QZQTA::setAppVersion(const std::string& version) { writeField(appVersion_, version); }
std::string QZQTA::buildVersion() const { return readField(buildVersion_); }
void QZQTA::setBuildVersion(const std::string& version) { writeField(buildVersion_, version); }
std::string QZQTA::uid() const { return readField(uid_); }
void QZQTA::setUid(const std::string& uid) { writeField(uid_, uid); }

void QZQTA::log(const char* line) const {
  if (isDebug_) writeLog(line);
}

void QZQTA::writeLog(std::string_view line) { sys::Log::info("QTA", line); }

int64_t QZQTA::nowWholeSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(sys::RunLoop::main().wallNow().time_since_epoch()).count();
}

}  // namespace mirevo
