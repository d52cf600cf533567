/*
 * Runs crash reporting at start. The previous run's raw record becomes a text report in
 * "error.log", handlers are installed for this run, and that report is posted to the gateway. The
 * upload reply decides what happens to the file: an accepted report is deleted only while the file
 * still holds the same bytes, so a report written by a later crash survives. Server codes are
 * turned into errors through the free rule of the same name, and while the instance is alive an
 * optional observer forwards exception notifications to handleError.
 */
#include "Classes/App/ExceptionManager.h"

#include "Classes/App/QZUncaughtExceptionHandler.h"
#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/BrisaRequestSetupModel.h"
#include "Common/NetworkCommon/ServerErrorRule.h"
#include "Common/codec/Utf8.h"
#include "platform/sys/AppPaths.h"
#include "platform/sys/Bundle.h"
#include "platform/sys/Log.h"
#include "platform/sys/Singleton.h"

namespace mirevo {
namespace {

constexpr const char* kExceptionManagerComponent = "ExceptionManager";

}  // namespace

std::string crashReportForUpload(std::string_view report) {
  // The cut is counted in UTF-16 units, not bytes: a 3000-byte ASCII report is sent as its first
  // 1024 characters.
  return codec::prefixOfUtf16Units(report, kCrashReportMaxUnits);
}

bool crashReportAccepted(const sys::Result<Json>& outcome) {
  if (!outcome.ok()) return false;
  const Json& code = valueForKey(outcome.value(), "code");
  // Both tests are needed: a code that is the number 0 fails the non-empty-string test, and "1"
  // passes it but reads as 1.
  return commonUtilityTable.isNonEmptyString(code) && integerOfValue(code) == 0;
}

ExceptionManager& ExceptionManager::sharedExceptionManager() {
  return sys::Singleton<ExceptionManager>::get();
}

ExceptionManager::ExceptionManager() : brisaNetWork_(std::make_shared<BrisaNetWork>()) {}

void ExceptionManager::QZUncaughtExceptionHandler() {
  // The report of the previous run must be in "error.log" before updateCrashLogInfo reads it, so
  // saving it comes first.
  mirevo::QZUncaughtExceptionHandler::saveReportOfPreviousRun();
  installCrashHandlers();
  updateCrashLogInfo();
}

void ExceptionManager::updateCrashLogInfo() {
  const auto report = sys::AppPaths::readFile(crashLogPath());
  // A missing, empty or non-UTF-8 file is left where it is, and nothing is sent.
  if (!report || report->empty() || !codec::isValidUtf8(*report)) return;
  uploadMessage(*report);
}

void ExceptionManager::uploadMessage(const std::string& report) {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "gw/crashContent";
  setup->reqeustMethod = "POST";
  setup->params = Json{{"osVersion", commonUtilityTable.systemVersionString()},
                       {"appVersion", sys::Bundle::mainBundle().shortVersion()},
                       {"deviceModel", commonUtilityTable.deviceModelName()},
                       {"crashContent", crashReportForUpload(report)}};
  brisaNetWork_->startWithSetup(
      setup,
      [report](const sys::Result<Json>& outcome) {
        if (!crashReportAccepted(outcome)) {
          sys::Log::info(kExceptionManagerComponent, "the crash report stays for the next start");
          return;
        }
        // A crash meanwhile may have put a newer report in its place.
        const auto path = crashLogPath();
        // readFile yields an optional, and comparing it with the string is false when the file is
        // gone or holds other text.
        if (sys::AppPaths::readFile(path) != report) return;
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
      },
      [] {});
}

std::optional<sys::Error> ExceptionManager::handleErrorWithCode(const Json& code) const {
  return mirevo::handleErrorWithCode(code);
}

void ExceptionManager::startNotification() {
  auto& center = sys::NotificationCenter::defaultCenter();
  std::weak_ptr<ExceptionManager> weak = weak_from_this();
  exceptionObserver_ =
      sys::ScopedObserver(center, center.addObserver(kExceptionNotification, [weak](const auto& n) {
        if (auto self = weak.lock()) self->handleError(n);
      }));
}

void ExceptionManager::stopNotification() { exceptionObserver_.reset(); }

void ExceptionManager::handleError(const sys::Notification&) {}

}  // namespace mirevo
