#include "ConsolePrinter.h"

namespace mirevo::console {
namespace {

constexpr const char* kPrompt = "> ";

}  // namespace

ConsolePrinter::ConsolePrinter(std::ostream& out, std::ostream& log, bool inputEchoes)
    : out_(out), log_(log), inputEchoes_(inputEchoes) {}

void ConsolePrinter::showPrompt() {
  std::lock_guard lock(mutex_);
  out_ << kPrompt << std::flush;
  open_ = true;
  waiting_ = true;
}

void ConsolePrinter::lineStarts() {
  std::lock_guard lock(mutex_);
  waiting_ = false;
  if (inputEchoes_) open_ = false;
}

void ConsolePrinter::reply(const std::string& text) {
  if (text.empty()) return;
  std::lock_guard lock(mutex_);
  out_ << text << (text.ends_with('\n') ? "" : "\n") << std::flush;
  open_ = false;
}

void ConsolePrinter::report(const std::string& line) {
  std::lock_guard lock(mutex_);
  if (!waiting_) {
    out_ << line << '\n' << std::flush;
    open_ = false;
    return;
  }
  out_ << (open_ ? "\n" : "") << line << '\n' << kPrompt << std::flush;
  open_ = true;
}

void ConsolePrinter::log(const std::string& line) {
  std::lock_guard lock(mutex_);
  if (open_) out_ << '\n' << std::flush;
  // One write: a stream that flushes at every insertion would otherwise let
  // another writer of the terminal in between the text and its end.
  log_ << (line + '\n') << std::flush;
  open_ = false;
  if (waiting_) {
    out_ << kPrompt << std::flush;
    open_ = true;
  }
}

}  // namespace mirevo::console
