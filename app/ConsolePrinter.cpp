#include "ConsolePrinter.h"

#include <string_view>

#include "platform/ui/Utf8.h"

namespace mirevo::console {
namespace {

constexpr const char* kPrompt = "> ";

// What may reach the terminal of a text from anywhere (a server's message, a
// page's title, a log line): every line printable, so that nothing printed
// drives the terminal or reorders what it shows. A reply's lines stay lines;
// a line break inside a report or a log line is escaped, keeping it one line.
std::string forTerminal(std::string_view text, bool keepLineBreaks) {
  if (!keepLineBreaks) return ui::utf8::printable(text);
  std::string out;
  out.reserve(text.size());
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    out += ui::utf8::printable(text.substr(start, end - start));
    if (end == text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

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
  const std::string shown = forTerminal(text, true);
  std::lock_guard lock(mutex_);
  out_ << shown << (shown.ends_with('\n') ? "" : "\n") << std::flush;
  open_ = false;
}

void ConsolePrinter::report(const std::string& line) {
  const std::string shown = forTerminal(line, false);
  std::lock_guard lock(mutex_);
  if (!waiting_) {
    out_ << shown << '\n' << std::flush;
    open_ = false;
    return;
  }
  out_ << (open_ ? "\n" : "") << shown << '\n' << kPrompt << std::flush;
  open_ = true;
}

void ConsolePrinter::log(const std::string& line) {
  const std::string shown = forTerminal(line, false);
  std::lock_guard lock(mutex_);
  if (open_) out_ << '\n' << std::flush;
  // One write: a stream that flushes at every insertion would otherwise let
  // another writer of the terminal in between the text and its end.
  log_ << (shown + '\n') << std::flush;
  open_ = false;
  if (waiting_) {
    out_ << kPrompt << std::flush;
    open_ = true;
  }
}

}  // namespace mirevo::console
