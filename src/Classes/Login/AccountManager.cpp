#include "Classes/Login/AccountManager.h"

#include <mutex>
#include <utility>
#include <vector>

#include "Classes/Login/AccountDatabase.h"
#include "Common/CommonUtilityTable.h"
#include "Common/WaitDialog.h"
#include "Common/NetworkCommon/BrisaRequestSetupModel.h"
#include "platform/sys/AppPaths.h"
#include "platform/sys/Log.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Singleton.h"
#include "platform/sys/Uuid.h"

namespace mirevo {
namespace {

constexpr const char* kAccountManagerComponent = "AccountManager";
constexpr const char* kCreateTable = "create table accountTable(data)";
constexpr const char* kDropTable = "DROP TABLE accountTable";
constexpr const char* kInsertRow = "Insert into accountTable values(?)";
constexpr const char* kSelectRows = "select * from accountTable";

struct Links {
  std::mutex mutex;
  AccountManager::DeliveryContextLink delivery;
  std::function<void(std::string_view)> writeStepHook;
};

Links& links() {
  static Links l;
  return l;
}

AccountManager::DeliveryContextLink deliveryLink() {
  auto& l = links();
  std::lock_guard lock(l.mutex);
  return l.delivery;
}

void writeStepReached(std::string_view step) {
  std::function<void(std::string_view)> hook;
  {
    auto& l = links();
    std::lock_guard lock(l.mutex);
    hook = l.writeStepHook;
  }
  if (hook) hook(step);
}

// The request layer sends the signed-in account's pin; it sits below this
// layer, so the account plugs itself in wherever it is linked.
const bool kPinSourceLinked = [] {
  BrisaNetWork::setPinSource([] {
    const auto record = AccountManager::shareInstance().userDataDic();
    const auto it = record.find("pin");
    return it == record.end() ? std::string() : it->second;
  });
  return true;
}();

// A stored flag is on when its text reads as a non-zero integer (" 1" and
// "2" count, "" and "x1" do not).
bool nonZeroInteger(const AccountManager::Record& record, const std::string& key) {
  const auto it = record.find(key);
  return it != record.end() && integerOfValue(Json(it->second)) != 0;
}

std::string textOr(const AccountManager::Record& record, const std::string& key) {
  const auto it = record.find(key);
  return it == record.end() ? std::string() : it->second;
}

}  // namespace

void AccountManager::setDeliveryContextLink(DeliveryContextLink link) {
  auto& l = links();
  std::lock_guard lock(l.mutex);
  l.delivery = std::move(link);
}

void AccountManager::setWriteStepHookForTesting(std::function<void(std::string_view)> hook) {
  auto& l = links();
  std::lock_guard lock(l.mutex);
  l.writeStepHook = std::move(hook);
}

AccountManager& AccountManager::shareInstance() {
  (void)kPinSourceLinked;
  return sys::Singleton<AccountManager>::get();
}

AccountManager::AccountManager() : brisaNetWork_(std::make_shared<BrisaNetWork>()) {
  getUuid();
  createTable();
  {
    std::lock_guard lock(mutex_);
    userDataDic_["pin"] = "";
    userDataDic_["tel"] = "";
    userDataDic_["login"] = "";
  }
  isGps = false;
  readTable();
}

AccountManager::Record AccountManager::userDataDic() const {
  std::lock_guard lock(mutex_);
  return userDataDic_;
}

std::string AccountManager::derivedText(std::string Derived::*text) const {
  std::lock_guard lock(mutex_);
  return derived_.*text;
}

std::string AccountManager::pin() const { return derivedText(&Derived::pin); }
std::string AccountManager::tel() const { return derivedText(&Derived::tel); }
std::string AccountManager::userName() const { return derivedText(&Derived::userName); }
std::string AccountManager::qzPin() const { return derivedText(&Derived::qzPin); }

std::filesystem::path AccountManager::databasePath() {
  return sys::AppPaths::documentsDirectory() / "data.db";
}

void AccountManager::getUuid() { uuid = sys::newUuidText(); }

void AccountManager::createTable() {
  auto db = AccountDatabase::open(databasePath());
  if (!db) return;
  // Fails harmlessly when the table is there already.
  db->execute(kCreateTable);
}

std::string AccountManager::encodeRecord(const Record& record) {
  Json object = Json::object();
  for (const auto& [key, value] : record) object[key] = value;
  // A text that is not UTF-8 is stored with replacement characters rather
  // than losing the whole record.
  return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

AccountManager::Record AccountManager::decodeRecord(std::string_view blob) {
  Record record;
  const Json parsed = Json::parse(blob.begin(), blob.end(), nullptr, false);
  if (!parsed.is_object()) return record;
  for (const auto& [key, value] : parsed.items()) {
    if (value.is_string()) record[key] = value.get<std::string>();
  }
  return record;
}

bool AccountManager::storeRecord(const std::filesystem::path& path, const std::string& blob) {
  auto db = AccountDatabase::open(path);
  if (!db) return false;
  // The drop, the create and the insert stand or fall together: a crash or
  // a failed step leaves the previous record in place.
  if (!db->execute("BEGIN IMMEDIATE")) return false;
  db->execute(kDropTable);  // a missing table is fine
  writeStepReached("dropped");
  if (!db->execute(kCreateTable)) {
    db->execute("ROLLBACK");
    return false;
  }
  writeStepReached("created");
  if (!db->executeWithBlob(kInsertRow, blob)) {
    db->execute("ROLLBACK");
    return false;
  }
  writeStepReached("inserted");
  if (!db->execute("COMMIT")) {
    db->execute("ROLLBACK");
    return false;
  }
  return true;
}

void AccountManager::writeTable(const Record& record, StoreReport report) {
  std::string blob = encodeRecord(record);
  // The record as the table gives it back at the next start.
  Record stored = decodeRecord(blob);
  std::lock_guard lock(mutex_);
  const uint64_t change = ++changes_;
  if (report) pendingReports_.push_back({change, std::move(report)});
  writer_.submit([this, change, path = databasePath(), blob = std::move(blob), stored = std::move(stored)] {
    const bool written = storeRecord(path, blob);
    if (!written) sys::Log::error(kAccountManagerComponent, "the account could not be stored");
    settle(change, written ? &stored : nullptr);
    // A refused record has been reported as not standing and the previous
    // account stays in the table: writing it later would sign someone in
    // behind the writer's back.
    return true;
  });
}

void AccountManager::settle(uint64_t change, const Record* stored) {
  std::vector<std::pair<StoreReport, bool>> heard;
  {
    std::lock_guard lock(mutex_);
    const bool stands = stored && change > lastLogout_;
    if (stands) adoptRecordLocked(*stored);
    // Writes run in order: an older change still waiting here was replaced
    // before it was written.
    while (!pendingReports_.empty() && pendingReports_.front().change <= change) {
      auto& pending = pendingReports_.front();
      heard.emplace_back(std::move(pending.report), pending.change == change && stands);
      pendingReports_.pop_front();
    }
  }
  for (auto& [report, stood] : heard) {
    sys::MainQueue::async([report = std::move(report), stood = stood] { report(stood); });
  }
}

void AccountManager::readTable() {
  writer_.flush();
  Record stored;
  if (auto db = AccountDatabase::open(databasePath())) {
    if (auto rows = db->selectBlobs(kSelectRows); rows && !rows->empty()) {
      // Older builds could leave several rows; the last one wins.
      stored = decodeRecord(rows->back());
    }
  }
  std::lock_guard lock(mutex_);
  adoptRecordLocked(stored);
}

void AccountManager::adoptRecordLocked(const Record& record) {
  for (const auto& [key, value] : record) userDataDic_[key] = value;
  isLogin = nonZeroInteger(record, "login");
  isQZLogin = nonZeroInteger(record, "isQzLogin");
  derived_ = {textOr(record, "pin"), textOr(record, "tel"), textOr(record, "userName"), textOr(record, "qzPin")};
}

bool AccountManager::exitAccount() {
  Record loggedOut = userDataDic();
  for (const char* key : {"userName", "pin", "tel", "login", "qzPin", "isQzLogin"}) loggedOut[key] = "";
  {
    // The running program is signed out at once, whatever the store does.
    std::lock_guard lock(mutex_);
    const uint64_t change = lastLogout_ = ++changes_;
    adoptRecordLocked(loggedOut);
    writer_.submit([this, change, path = databasePath(), blob = encodeRecord(loggedOut)] {
      // A store that refuses the logged-out record still holds the signed-in
      // one: without the stored account the next start is signed out.
      const bool done = storeRecord(path, blob) || AccountDatabase::remove(path);
      if (!done) {
        sys::Log::error(kAccountManagerComponent,
                        "the logged-out account could neither be stored nor removed");
      }
      settle(change, nullptr);
      return done;
    });
  }
  if (const auto link = deliveryLink(); link.fallBackToDevicePosition) link.fallBackToDevicePosition();
  sys::NotificationCenter::defaultCenter().post("exitAccount");
  return tel().empty();
}

bool AccountManager::flush() { return writer_.flush(); }

bool AccountManager::checkRequestBack(const Json& reply) { return reply.is_object(); }

void AccountManager::getStoreIdWithSuccessBlock(ReplyBlock successBlock, ReplyBlock failBlock) {
  success = std::move(successBlock);
  fail = std::move(failBlock);
  const auto link = deliveryLink();
  const DeliveryPoint point = link.currentPoint ? link.currentPoint() : DeliveryPoint{};

  Json params = Json::object();
  params["openXWIndustryName"] = Json::array({"1", "3"});
  // An unset coordinate is left out rather than sent as a placeholder.
  if (!point.longitude.empty()) params["longitude"] = point.longitude;
  if (!point.latitude.empty()) params["latitude"] = point.latitude;
  if (!point.poiAddress.empty()) params["address"] = point.poiAddress;
  params["coordType"] = point.poiAddress.empty() ? "1" : "2";

  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "address/getStroreIdInCoordinatorAndType";
  setup->reqeustMethod = "GET";
  setup->params = std::move(params);
  setup->specialParams = Json::object();
  brisaNetWork_->startWithSetup(
      setup,
      [weak = weak_from_this()](const sys::Result<Json>& outcome) {
        auto self = weak.lock();
        if (!self) return;
        if (!outcome.ok() || !checkRequestBack(outcome.value())) {
          WaitDialog::sharedWaitDialog().showFailDialogWithMsg("您的网络故障！");
          return;
        }
        const Json& reply = outcome.value();
        if (readBrisaEnvelope(&reply).success) {
          if (self->success) self->success(reply);
        } else if (self->fail) {
          self->fail(Json{{"status", "fail"}});
        }
      },
      [] {});
}

}  // namespace mirevo
