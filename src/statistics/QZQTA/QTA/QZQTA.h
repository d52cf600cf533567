#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/HttpClient.h"
#include "platform/sys/Json.h"
#include "platform/sys/OperationQueue.h"
#include "platform/sys/Settings.h"
#include "statistics/QZQTA/QTA/QTADatabaseQueue.h"
#include "statistics/QZQTA/QTA/QTAStrategy.h"

namespace mirevo {

// Application lifecycle notifications the library listens to.
inline constexpr const char* kUIApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kUIApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
inline constexpr const char* kUIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";

// The collector's scheme and host (the path "/log.gif" is fixed), and the
// type and account identifiers every upload carries.
inline const sys::Setting kQTACollectorURL{"STATISTICS_COLLECTOR_URL", "https://stat.mirevo.com"};
inline const sys::Setting kQTATypeIdentifier{"STATISTICS_T", "mrvqtapv01"};
inline const sys::Setting kQTAAccountIdentifier{"STATISTICS_M", "mrvqtaac01"};
// Seconds an upload may take.
inline const sys::Setting kQTAUploadTimeout{"STATISTICS_UPLOAD_TIMEOUT", "30"};

inline constexpr const char* kQTADatabaseFileName = ".QZQTA.sqlite";
inline constexpr const char* kQTAPerformancePVTable = "performancepv";
inline constexpr const char* kQTANetworkAbnormalTable = "networkabnormal";
inline constexpr int64_t kQTAMaxStoredRecords = 10000;
inline constexpr double kQTAPauseAfterFailure = 300;
// Errors the sender makes itself (a body that cannot be written).
inline constexpr const char* kQTAErrorDomain = "QTAErrorDomain";

// The usage-statistics library: takes page-view, click and order records,
// keeps them in SQLite and uploads them in small batches to the collector.
// The application uses only the class operations.
class QZQTA : public std::enable_shared_from_this<QZQTA> {
 public:
  using CompletionHandler = std::function<void(const sys::HttpResult& result)>;

  // --- class operations
  static QZQTA& sharedQTA();
  static void setDebugMode(bool debug);
  static bool getDebugMode();
  static void setAppUid(const std::string& uid);
  static void setAppVersionBundle(const std::string& version);
  static void setAppBuildVersion(const std::string& version);
  static void setAppChannel(const std::string& channel);
  static void start(int32_t projectID);
  // Takes one record (type 1 page view, 3 click, 4 placed order); any thread.
  static void recordWithType(int32_t type, const Json& data);

  // --- fields
  bool isDebug() const { return isDebug_; }
  void setIsDebug(bool debug) { isDebug_ = debug; }
  int32_t projectID() const { return projectID_; }
  void setProjectID(int32_t projectID) { projectID_ = projectID; }
  sys::OperationQueue& startupOperateQueue();
  sys::OperationQueue& operateQueue();
  sys::OperationQueue& networkQueue();
  // Opens the store on first use; nothing while the file cannot be opened.
  std::shared_ptr<QTADatabaseQueue> databaseQueue();
  // The second table's strategy is never made.
  QTAStrategy* networkAbnormalStrategy() const { return nullptr; }
  QTAStrategy& performancePVStrategy();
  std::string channel() const;
  void setChannel(const std::string& channel);
  std::string appVersion() const;
  void setAppVersion(const std::string& version);
  std::string buildVersion() const;
  void setBuildVersion(const std::string& version);
  std::string uid() const;
  void setUid(const std::string& uid);

  // --- intake and store
  // Any value as record text; null gives the empty text.
  std::string wrapString(const Json& value) const;
  void insertPerformancePVWithData(const Json& data, const std::string& type);
  void removeSentDataByIDs(const std::vector<std::string>& ids, const std::string& table);

  // --- upload policy and sender
  void checkAndSendData();
  void checkAndSendPerformancePVData();
  void queryAndSendPerformancePVData();
  void sendPerformancePVData(const std::vector<Json>& batch);
  void requestURL(const std::string& url, const Json& body, CompletionHandler completionHandler);
  static std::string urlEscape(std::string_view text);

  void onWillApplicationEnterBackground();
  void onDidApplicationRecvMemoryWarning();
  void onDidApplicationBecomeActive();

  // --- queries of the store, each run inside one unit of work
  static int64_t countPerformancePV(SqliteDatabase& db);
  static std::optional<int64_t> oldestOccurTime(SqliteDatabase& db);
  static std::vector<Json> oldestPerformancePV(SqliteDatabase& db, int64_t count);
  // One stored row as a record dictionary; the stored `data` is outside input.
  static Json recordFromRow(std::string_view id, std::string_view type, std::string_view data);

  struct PrivateTag {};
  explicit QZQTA(PrivateTag) {}
  static std::shared_ptr<QZQTA> makeSharedInstance();
  ~QZQTA();
  QZQTA(const QZQTA&) = delete;
  QZQTA& operator=(const QZQTA&) = delete;

 private:
  // Lifecycle events start a new generation: upload steps of an older one
  // stop, while store steps and deletions still complete.
  struct PendingStore {
    std::string type;
    int64_t occurTime = 0;
    std::string json;
    uint64_t generation = 0;
  };
  // Stores every queued record in one transaction, then runs their upload
  // checks.
  void storePending();
  // One record's count, cap and insert, inside the batch's transaction.
  bool storeStep(SqliteDatabase& db, const PendingStore& step);
  void checkAndSend(uint64_t generation);
  void queryAndSend(uint64_t generation);
  void send(const std::vector<Json>& batch, uint64_t generation);
  // An upload whose rows may still reach the collector while they are stored.
  class UnsettledUpload;
  void handleReply(const sys::HttpResult& result, const std::vector<std::string>& ids, uint64_t generation,
                   const std::shared_ptr<UnsettledUpload>& upload);
  void removeSentData(const std::vector<std::string>& ids, const std::string& table, uint64_t generation);
  void cancelPendingUploads();
  // Debug lines: a fixed text, or a function that builds the line, called
  // only while debug logging is on (most lines cost a copy of a record).
  void log(const char* line) const;
  template <std::invocable Line>
  void log(Line&& line) const {
    if (isDebug_) writeLog(std::invoke(std::forward<Line>(line)));
  }
  static void writeLog(std::string_view line);
  // Whole seconds since 1970 on the run loop's wall clock.
  static int64_t nowWholeSeconds();
  std::string readField(const std::string& field) const;
  void writeField(std::string& field, const std::string& value);

  // The row count, kept between units so that a step need not read every
  // row: valid while no other statement changed the table through this
  // connection (the only writer). Touched only inside units of work.
  int64_t rowCount(SqliteDatabase& db);
  void rememberRowCount(SqliteDatabase& db, int64_t count);
  struct RowCount {
    int64_t count = 0;
    int64_t stamp = 0;
  };
  std::optional<RowCount> rowCount_;

  std::atomic<bool> isDebug_{false};
  std::atomic<int32_t> projectID_{1};
  std::atomic<uint64_t> generation_{0};
  // Set while the library goes away: no new upload test starts.
  std::atomic<bool> ending_{false};
  // While any upload is unsettled, no batch is read: its rows are still
  // stored. A check refused meanwhile runs once the last one settles.
  bool deferCheckWhileUnsettled();
  void uploadSettled(bool checkDeferred);
  std::mutex uploadsMutex_;
  int unsettledUploads_ = 0;
  bool checkDeferred_ = false;

  mutable std::mutex mutex_;
  std::string channel_;
  std::string appVersion_;
  std::string buildVersion_;
  std::string uid_;

  std::once_flag strategyOnce_;
  std::unique_ptr<QTAStrategy> performancePVStrategy_;
  std::once_flag startupQueueOnce_;
  std::unique_ptr<sys::OperationQueue> startupOperateQueue_;
  std::once_flag operateQueueOnce_;
  std::unique_ptr<sys::OperationQueue> operateQueue_;
  std::once_flag networkQueueOnce_;
  std::unique_ptr<sys::OperationQueue> networkQueue_;
  std::mutex databaseMutex_;
  std::shared_ptr<QTADatabaseQueue> databaseQueue_;
  // Records accepted and not yet taken by a store operation, in order.
  std::mutex pendingMutex_;
  std::vector<PendingStore> pendingStores_;
};

}  // namespace mirevo
