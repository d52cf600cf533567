#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "Classes/Login/AccountManager.h"
#include "Common/WaitDialog.h"
#include "platform/sys/Activity.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/ProgressOverlay.h"

namespace mirevo::testing {

// Counts the posts of one notification, running `atPost` at each.
class Heard {
 public:
  explicit Heard(const std::string& name, std::function<void()> atPost = {})
      : observer_(sys::NotificationCenter::defaultCenter(),
                  sys::NotificationCenter::defaultCenter().addObserver(name, [this, atPost](const sys::Notification&) {
                    ++count;
                    if (atPost) atPost();
                  })) {}
  int count = 0;

 private:
  sys::ScopedObserver observer_;
};

// Whether the shared dialog shows its loading look.
inline bool loadingShown() {
  const auto& overlay = WaitDialog::sharedWaitDialog().HUDialog();
  return overlay && overlay->window() && overlay->mode() == ui::ProgressOverlayMode::Indeterminate;
}

// Holds every write of the account inside its transaction until
// `release()`, so a test sees what happens while the store has not answered.
// A held write is held on purpose: it keeps nothing from rest until its
// release, which ends that itself rather than leaving it to the writing
// thread's waking, so a wait for rest that follows waits for the write.
class HeldAccountWrites {
 public:
  HeldAccountWrites() {
    AccountManager::setWriteStepHookForTesting([this](std::string_view step) {
      if (step != "dropped") return;
      std::unique_lock lock(mutex_);
      ++reached_;
      if (released_) return;
      held_.emplace();
      changed_.wait(lock, [this] { return released_; });
    });
  }
  ~HeldAccountWrites() {
    release();
    AccountManager::shareInstance().flush();  // no write is left inside the hook
    AccountManager::setWriteStepHookForTesting(nullptr);
  }
  HeldAccountWrites(const HeldAccountWrites&) = delete;
  HeldAccountWrites& operator=(const HeldAccountWrites&) = delete;

  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    held_.reset();
    changed_.notify_all();
  }
  // Whether `count` writes have reached the store; never waits.
  bool reached(int count = 1) {
    std::lock_guard lock(mutex_);
    return reached_ >= count;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int reached_ = 0;
  bool released_ = false;
  // The held write's wait, made on the writing thread.
  std::optional<sys::Activity::TaskWaits> held_;
};

// Makes the account store one that takes no write: its table becomes a
// view showing `shown`, so every write fails inside its transaction while
// a read still finds that record.
inline void refuseAccountWrites(const AccountManager::Record& shown) {
  AccountManager::shareInstance().flush();  // the account's own writes first
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(AccountManager::databasePath().c_str(), &db), SQLITE_OK);
  char* sql = sqlite3_mprintf("drop table if exists accountTable; create view accountTable as select %Q as data",
                              AccountManager::encodeRecord(shown).c_str());
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_free(sql);
  sqlite3_close(db);
}

}  // namespace mirevo::testing
