// What the terminal shows, kept in whole lines.
#pragma once

#include <mutex>
#include <ostream>
#include <string>

namespace mirevo::console {

// Prints the prompt, each line's reply, what happens by itself (a touch
// taken, a passing message, an alert, a sign-in) and the log's lines, each
// whole: lines come from the main loop and, for the log, from any thread.
//
// The prompt ("> ") leaves its line open. A typed line closes it as the
// terminal echoes it; a piped one does not, and its reply and reports follow
// the prompt on that line ("> ok"), as a transcript reads. What happens by
// itself while the prompt waits goes on a line of its own, the prompt shown
// again after it; a log line always starts a line of its own.
class ConsolePrinter {
 public:
  // `out` takes the prompt, replies and reports, `log` the log's lines: the
  // same stream or two written to one terminal (each is flushed before the
  // other is written). `inputEchoes`: the lines are typed at a terminal that
  // echoes them, ending the prompt's line.
  ConsolePrinter(std::ostream& out, std::ostream& log, bool inputEchoes);

  // The prompt: waiting for a line.
  void showPrompt();
  // A line was taken and starts running.
  void lineStarts();
  // Text of the running line: lines, the last one ended here unless it
  // ends already; nothing when empty.
  void reply(const std::string& text);
  // A line of what happens by itself.
  void report(const std::string& line);
  // A line of the log.
  void log(const std::string& line);

 private:
  std::mutex mutex_;
  std::ostream& out_;
  std::ostream& log_;
  const bool inputEchoes_;
  // `out_`'s last line has no end yet (the prompt).
  bool open_ = false;
  // The prompt is shown and no line runs.
  bool waiting_ = false;
};

}  // namespace mirevo::console
