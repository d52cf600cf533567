#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/App/CrashRecord.h"
#include "platform/ui/AlertView.h"

namespace mirevo {

// Crash capture. The handlers run while the process dies, so they only
// write(2) a raw record (see CrashRecord.h) to a file opened beforehand and
// then let the process end; the next start turns that record into the
// report of "error.log", which the exception manager uploads.

// Opens the raw record, primes the unwinder and installs, on an alternate
// stack, `uncaughtExceptionHandler` for uncaught exceptions and
// `signalHandler` for signals 6, 4, 11, 8, 10 and 13, in that order. The
// fatal signals' handlers run once and restore the default action.
void installCrashHandlers();
// The terminate handler: writes the exception's record (its type's name,
// its what()) unless a record of this run's crash is written already, then
// aborts; the abort's own handler then writes nothing.
[[noreturn]] void uncaughtExceptionHandler();
// Writes the signal's record; a fatal signal is raised again and ends the
// process, signal 13 returns and the interrupted call fails. Past ten crash
// events in one process it writes nothing.
void signalHandler(int signal);
// The report of the last crash: "error.log" in the Documents folder.
std::filesystem::path crashLogPath();
// The raw record of this run, in the private data folder.
std::filesystem::path crashRecordPath();

// Writes the report of one crash event. Made for each event found at the
// next start.
class QZUncaughtExceptionHandler : public ui::AlertViewDelegate {
 public:
  // The current thread's stack frames as the platform prints them, one text
  // per frame, innermost first.
  static std::vector<std::string> backtrace();
  // At start, before the handlers are installed: when the previous run's
  // raw record holds a crash, writes its report to "error.log"; then
  // empties the raw record. A record that cannot be reported stays for the
  // next start; an empty one leaves an earlier report alone.
  static void saveReportOfPreviousRun();
  // "Exception reason：…\nException name：…\nException stack：…", the stack
  // one frame per line.
  static std::string reportText(const ExceptionRecord& record);

  // Starts the handling of one event; true when its report was written.
  bool handleAllException(const ExceptionRecord& record);
  // Writes the event's report to "error.log", atomically, replacing an
  // earlier one; false when the file could not be written.
  bool validateAndSaveCriticalApplicationData(const ExceptionRecord& record);

  // The callback of an alert about the crash (no alert shows one): the
  // first button dismisses it.
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  bool dismissed = false;
};

}  // namespace mirevo
