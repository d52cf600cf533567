#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/Json.h"
#include "platform/sys/StoreWriter.h"

namespace mirevo {

// The current account and the application's login gate. The account is one
// record of texts kept as the only row of `accountTable` in "data.db" (an
// owner-only file in the private data folder) and read back at start. Only
// the login screens write it (`writeTable`); the Mine tab logs out
// (`exitAccount`); nothing else changes the record or the texts derived from
// it. Written on the main thread; read from any (the request layer and the
// statistics records read the pin). Readers answer from memory; the table is
// written by a writer thread of the account, so no caller waits for the disk.
// A written record becomes the account once it is stored; a logout at once.
class AccountManager : public std::enable_shared_from_this<AccountManager> {
 public:
  using Record = std::map<std::string, std::string>;
  using ReplyBlock = std::function<void(const Json&)>;
  // Hears whether a written record stands as the account.
  using StoreReport = std::function<void(bool stands)>;

  // The delivery location as the account sees it. The address layer sits
  // above this one and links itself in when it is created.
  struct DeliveryPoint {
    std::string longitude;
    std::string latitude;
    std::string poiAddress;
  };
  struct DeliveryContextLink {
    // Moves the delivery location back to the device position and forgets
    // the saved address made current (logout).
    std::function<void()> fallBackToDevicePosition;
    std::function<DeliveryPoint()> currentPoint;
  };
  static void setDeliveryContextLink(DeliveryContextLink link);

  static AccountManager& shareInstance();
  // Creation: a request client, a new uuid, the table, the empty "pin",
  // "tel" and "login" entries, then the stored record.
  AccountManager();

  // New at each launch; the login overlay sends it as "deviceToken".
  std::string uuid;
  // A copy of the record the login screens fill and save: "userName",
  // "pin", "tel", "login", "qzPin", "isQzLogin". A sign-in builds its new
  // record in such a copy and hands it to `writeTable`.
  Record userDataDic() const;
  std::atomic<bool> isLogin{false};
  std::atomic<bool> isQZLogin{false};
  // The stored record's texts (empty when it lacks them).
  std::string pin() const;
  std::string tel() const;
  std::string userName() const;
  std::string qzPin() const;
  std::atomic<bool> isGps{false};
  std::atomic<bool> isNetWork{false};
  std::atomic<int> netType{0};
  ReplyBlock success;
  ReplyBlock fail;

  void getUuid();
  void createTable();
  // Hands over the storing of `record` as the only row, in one transaction
  // (a crash midway leaves the previous record), and takes it as the
  // account, as the table gives it back, once it is stored. `report` hears
  // on the main thread whether it stands: not when the store refused it
  // (logged; the previous account stays and the record is not tried again),
  // when a newer record replaced it before it was written, or when a logout
  // came after it.
  void writeTable(const Record& record, StoreReport report = {});
  // Reads the stored record into the account, once the writes handed over
  // have run.
  void readTable();
  // Logs out: empties the six keys and hands over the storing of the record
  // (or, when the store refuses it, the removal of the stored account, so
  // the next start is signed out too), falls back to the device position
  // and posts "exitAccount". The running program is signed out whatever the
  // store does. Returns whether `tel` is empty.
  bool exitAccount();
  // Waits until the writes handed over have run (their reports are then on
  // their way to the main thread); false when the account held is not the
  // stored one (a logout the store refused and whose removal failed). The
  // account's end does the same.
  bool flush();
  // The first test of a reply: a dictionary.
  static bool checkRequestBack(const Json& reply);

  // Asks which stores serve the current delivery point; no screen calls it.
  void getStoreIdWithSuccessBlock(ReplyBlock successBlock, ReplyBlock failBlock);

  static std::filesystem::path databasePath();

  // The record's stored form and its reading; an unreadable blob gives an
  // empty record.
  static std::string encodeRecord(const Record& record);
  static Record decodeRecord(std::string_view blob);

  // Called after each step of a write ("dropped", "created", "inserted"),
  // so a test can stop the process between them.
  static void setWriteStepHookForTesting(std::function<void(std::string_view step)> hook);

 private:
  struct Derived {
    std::string pin;
    std::string tel;
    std::string userName;
    std::string qzPin;
  };
  // A written record whose writer waits to hear whether it stands.
  struct PendingReport {
    uint64_t change;
    StoreReport report;
  };
  static bool storeRecord(const std::filesystem::path& path, const std::string& blob);
  // Takes `record` as the account: its keys into `userDataDic`, the flags
  // and texts from it.
  void adoptRecordLocked(const Record& record);
  // On the writer thread, once the write of `change` has run: takes
  // `stored` (none when refused) as the account unless a logout came later,
  // and tells the writers of `change` and of the older changes it replaced.
  void settle(uint64_t change, const Record* stored);
  std::string derivedText(std::string Derived::*text) const;

  mutable std::mutex mutex_;
  Record userDataDic_;
  Derived derived_;
  // Every change handed over is numbered, in order.
  uint64_t changes_ = 0;
  uint64_t lastLogout_ = 0;
  std::deque<PendingReport> pendingReports_;
  std::shared_ptr<BrisaNetWork> brisaNetWork_;
  // Last: it finishes its writes before the rest goes.
  sys::StoreWriter writer_;
};

}  // namespace mirevo
