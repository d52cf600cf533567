/*
 * Captures crashes into a raw record file and, on the next start, turns that record into the text
 * report "error.log". installCrashHandlers opens the record, primes the unwinder, sets an
 * alternate stack, and installs a terminate handler plus handlers for five fatal signals and
 * SIGPIPE, keeping the previous handlers for a test reset. During a crash the handlers write only
 * into the descriptor opened beforehand, and the first fatal record wins over later events.
 * saveReportOfPreviousRun parses the record and writes the report; it empties the record only when
 * the write succeeds or the record cannot be parsed.
 */
#include "Classes/App/QZUncaughtExceptionHandler.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <memory>

#include "platform/sys/AppPaths.h"
#include "platform/sys/Log.h"
#include "platform/sys/Singleton.h"

namespace mirevo {
namespace {

constexpr const char* kQZUncaughtExceptionHandlerComponent = "Crash";
// Limits records to ten events per process; countEvent counts every call, whether or not it
// writes.
constexpr int kMaxCrashEvents = 10;
constexpr int kMaxFrames = 64;
// Installed in this order: abort, illegal instruction, segmentation fault,
// floating-point error, bus error; then broken pipe, which is not fatal.
constexpr int kFatalSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS};

std::atomic<int> crashEvents{0};
// Shared between installation and the handlers; -1 means no record is open.
std::atomic<int> recordFd{-1};
// Set once a fatal event's record is written: what follows it (the abort
// after an uncaught exception) must not replace it.
std::atomic<bool> fatalRecordWritten{false};
// The handlers' own stack, so that a stack overflow can still be recorded.
alignas(16) unsigned char alternateStack[1 << 16];

// True for the first ten calls: the eleventh sees 10 + 1 = 11, which is over 10.
bool countEvent() { return crashEvents.fetch_add(1) + 1 <= kMaxCrashEvents; }

// --- async-signal-safe writing: write(2), lseek, ftruncate and the
// unwinder primed at install; no allocation.
void writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // A short write carries on from where it stopped, EINTR retries, and any other error drops the
    // rest.
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void writeText(int fd, std::string_view text) { writeAll(fd, text.data(), text.size()); }

void writeNumber(int fd, unsigned long value) {
  // 24 bytes fit any 64-bit unsigned long, whose largest value has 20 digits; digits are filled
  // from the end, so 11 emits only the last two bytes.
  char digits[24];
  size_t at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  writeAll(fd, digits + at, sizeof digits - at);
}

// Each record replaces the one before.
void restartRecord(int fd) {
  (void)::ftruncate(fd, 0);
  (void)::lseek(fd, 0, SEEK_SET);
}

void writeStackFrames(int fd) {
  void* frames[kMaxFrames];
  // backtrace_symbols_fd writes straight to the descriptor, without the malloc that
  // backtrace_symbols needs.
  const int count = ::backtrace(frames, kMaxFrames);
  ::backtrace_symbols_fd(frames, count, fd);
}

void writeSignalRecord(int fd, int signal) {
  restartRecord(fd);
  // Layout: magic, signal marker, decimal signal number, newline, then one line per frame.
  writeText(fd, crash_record::kMagic);
  writeText(fd, crash_record::kSignal);
  writeNumber(fd, static_cast<unsigned long>(signal));
  writeText(fd, "\n");
  writeStackFrames(fd);
}

// --- the uncaught exception, outside any signal handler
struct CaughtException {
  std::string name = "std::terminate";
  std::string reason;
};

CaughtException describeCurrentException() {
  CaughtException out;
  // With no active exception, as when terminate is called directly, the default name
  // "std::terminate" stays.
  if (const std::type_info* type = abi::__cxa_current_exception_type()) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
    // When demangling fails, the mangled name is used.
    out.name = status == 0 && readable ? readable.get() : type->name();
  }
  if (auto current = std::current_exception()) {
    try {
      // Rethrowing reads what() from std::exception types; other thrown types leave reason empty.
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      out.reason = e.what();
    } catch (...) {
    }
  }
  return out;
}

void writeExceptionRecord(int fd, const CaughtException& exception) {
  std::string text(crash_record::kMagic);
  text += crash_record::kException;
  text +=
      std::to_string(exception.name.size()) + " " + std::to_string(exception.reason.size()) + "\n";
  text += exception.name + exception.reason + "\n";
  for (const auto& frame : QZUncaughtExceptionHandler::backtrace()) text += frame + "\n";
  // The file is truncated only after the whole text is built, so an old record stays if building
  // it fails.
  restartRecord(fd);
  writeText(fd, text);
}

// --- installation
struct Installed {
  // Slot i holds the handler that was replaced for kFatalSignals[i].
  struct sigaction fatal[std::size(kFatalSignals)];
  struct sigaction pipe;
  std::terminate_handler terminate;
};

void installHandler(int signal, int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = signalHandler;
  // Without SA_SIGINFO, the handler receives only the signal number.
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, previous);
}

// Tests start every case clean: the handlers go and the record closes.
void uninstallOnReset(const std::shared_ptr<Installed>& previous) {
  // The lambda owns the saved handlers, so they live until the reset runs.
  sys::registerSingletonReset([previous] {
    std::set_terminate(previous->terminate);
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
      ::sigaction(kFatalSignals[i], &previous->fatal[i], nullptr);
    ::sigaction(SIGPIPE, &previous->pipe, nullptr);
    // The exchange leaves -1 behind, so the descriptor is closed only once.
    const int fd = recordFd.exchange(-1);
    if (fd >= 0) ::close(fd);
  });
}

std::string joinedFrames(const Json& frames) {
  std::string out;
  if (!frames.is_array()) return out;
  for (const auto& frame : frames) {
    // Non-text frames are skipped, and the rest are joined by single newlines with none at the
    // end.
    if (!frame.is_string()) continue;
    if (!out.empty()) out += "\n";
    out += frame.get<std::string>();
  }
  return out;
}

}  // namespace

std::filesystem::path crashLogPath() { return sys::AppPaths::documentsDirectory() / "error.log"; }

std::filesystem::path crashRecordPath() { return sys::AppPaths::dataDirectory() / "crash-record"; }

void installCrashHandlers() {
  // No O_TRUNC: opening keeps any record of the previous run, and each new record truncates the
  // file first.
  const int fd = ::open(crashRecordPath().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0)
    sys::Log::error(kQZUncaughtExceptionHandlerComponent,
                    "the crash record cannot be opened; crashes go unreported");
  // A repeated install closes the descriptor it replaces.
  if (const int old = recordFd.exchange(fd); old >= 0) ::close(old);
  // Cleared so the new installation can record a fatal event.
  fatalRecordWritten = false;

  // The unwinder loads its library on first use, which may allocate: never
  // in a handler.
  void* frames[2];
  (void)::backtrace(frames, 2);
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  ::sigaltstack(&stack, nullptr);

  auto previous = std::make_shared<Installed>();
  previous->terminate = std::set_terminate(uncaughtExceptionHandler);
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
    // SA_RESETHAND restores the default action on entry, so the raise in signalHandler ends the
    // process.
    installHandler(kFatalSignals[i], SA_ONSTACK | SA_RESETHAND, &previous->fatal[i]);
  }
  // SIGPIPE keeps its handler, so each broken pipe is counted and may be recorded while the
  // process continues.
  installHandler(SIGPIPE, SA_ONSTACK, &previous->pipe);
  uninstallOnReset(previous);
}

void uncaughtExceptionHandler() {
  const int fd = recordFd.load();
  // The event is counted even when nothing is written; the exchange claims the single fatal
  // record, so the SIGABRT from the abort below finds it taken.
  if (countEvent() && fd >= 0 && !fatalRecordWritten.exchange(true)) {
    writeExceptionRecord(fd, describeCurrentException());
  }
  // abort raises SIGABRT, which reaches signalHandler; that counts one more event but leaves the
  // exception record in place.
  std::abort();
}

void signalHandler(int signal) {
  // errno is restored at the end because write and the other calls here may change it under the
  // interrupted code.
  const int savedErrno = errno;
  const bool fatal = signal != SIGPIPE;
  const int fd = recordFd.load();
  if (countEvent() && fd >= 0) {
    // A broken pipe is recorded unless a fatal event's record stands.
    const bool write = fatal ? !fatalRecordWritten.exchange(true) : !fatalRecordWritten.load();
    if (write) writeSignalRecord(fd, signal);
  }
  // The default action is back: the raised signal ends the process once
  // this handler returns (a fault would otherwise repeat).
  if (fatal) ::raise(signal);
  errno = savedErrno;
}

std::vector<std::string> QZUncaughtExceptionHandler::backtrace() {
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  std::vector<std::string> texts;
  // backtrace_symbols returns one malloc'd block, so freeing the array frees the strings as well.
  std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(frames, count), std::free);
  if (!symbols) return texts;
  for (int i = 0; i < count; ++i) texts.emplace_back(symbols.get()[i]);
  return texts;
}

void QZUncaughtExceptionHandler::saveReportOfPreviousRun() {
  const auto path = crashRecordPath();
  const auto raw = sys::AppPaths::readFile(path);
  // No record, or an empty one, means the previous run left nothing.
  if (!raw || raw->empty()) return;
  if (const auto record = crash_record::parse(*raw)) {
    auto handler = std::make_shared<QZUncaughtExceptionHandler>();
    // A failed write keeps the record, so the next start can try again.
    if (!handler->handleAllException(*record)) return;
  }
  std::error_code ignored;
  // Emptied rather than deleted; an empty file reads as no record on the next start.
  std::filesystem::resize_file(path, 0, ignored);
}

std::string QZUncaughtExceptionHandler::reportText(const ExceptionRecord& record) {
  // Frames come from userInfo under kUncaughtExceptionHandlerAddressesKey; a non-object userInfo
  // or a missing key gives an empty stack.
  const auto frames = record.userInfo.is_object()
                          ? record.userInfo.value(kUncaughtExceptionHandlerAddressesKey, Json())
                          : Json();
  return "Exception reason：" + record.reason + "\nException name：" + record.name +
         "\nException stack：" + joinedFrames(frames);
}

bool QZUncaughtExceptionHandler::handleAllException(const ExceptionRecord& record) {
  // dismissed is cleared for each new report; clickedButtonAtIndex sets it again on button 0.
  dismissed = false;
  return validateAndSaveCriticalApplicationData(record);
}

bool QZUncaughtExceptionHandler::validateAndSaveCriticalApplicationData(
    const ExceptionRecord& record) {
  // The report itself stays out of the log: it may hold what the user typed.
  if (!sys::AppPaths::writeFileAtomically(crashLogPath(), reportText(record))) {
    sys::Log::error(kQZUncaughtExceptionHandlerComponent, "the crash report cannot be written");
    return false;
  }
  sys::Log::info(kQZUncaughtExceptionHandlerComponent,
                 "a crash report of the previous run is waiting");
  return true;
}

void QZUncaughtExceptionHandler::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  // Only buttons 0 and 1 act, and any other index is ignored.
  if (buttonIndex == 0) {
    dismissed = true;
  } else if (buttonIndex == 1) {
    sys::Log::info(kQZUncaughtExceptionHandlerComponent, "crash alert: second button");
  }
}

}  // namespace mirevo
