#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Common/NetworkCommon/BrisaNetWork.h"
#include "Common/NetworkCommon/ExceptionNotification.h"
#include "platform/sys/Error.h"
#include "platform/sys/Json.h"
#include "platform/sys/NotificationCenter.h"

namespace mirevo {

// The longest report sent, in UTF-16 code units.
inline constexpr size_t kCrashReportMaxUnits = 1024;

// The report as it is sent: its first 1024 UTF-16 units, never half a
// surrogate pair.
std::string crashReportForUpload(std::string_view report);
// Whether the gateway took the report: a reply whose "code" is a non-empty
// text of integer value 0 ("0", "00"); a number, another value or a failed
// request keeps the report for the next start.
bool crashReportAccepted(const sys::Result<Json>& outcome);

// Installs crash capture at start and uploads the report a crash left
// ("gw/crashContent"); turns server codes into errors. One for the process.
class ExceptionManager : public std::enable_shared_from_this<ExceptionManager> {
 public:
  static ExceptionManager& sharedExceptionManager();
  ExceptionManager();

  // Start-up's one call: writes the report of the previous run's crash,
  // installs the handlers, then uploads the report waiting in "error.log".
  void QZUncaughtExceptionHandler();
  // Uploads "error.log" when it holds non-empty UTF-8 text.
  void updateCrashLogInfo();
  // Sends the report; a reply that accepts it deletes "error.log", but only
  // while the file still holds this report (a newer crash's report stays).
  void uploadMessage(const std::string& report);

  // The server-code rule: nothing for a code of integer value 0.
  std::optional<sys::Error> handleErrorWithCode(const Json& code) const;

  // Observation of "ExceptionNotification"; nothing starts it.
  void startNotification();
  void stopNotification();
  void handleError(const sys::Notification& notification);

 private:
  std::shared_ptr<BrisaNetWork> brisaNetWork_;
  sys::ScopedObserver exceptionObserver_;
};

}  // namespace mirevo
