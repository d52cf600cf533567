// Standard input as the prompt's commands, one line at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace mirevo::console {

// Reads the lines of a file descriptor (standard input) on a thread of its
// own and has the main run loop carry them out one at a time: a line starts
// only once the one before has finished, waits and scrolls included, so
// lines piped in all at once behave as the same lines typed slowly. The end
// of input stops the run loop once the lines before it have run; when it
// comes while the last line is still running (a person ends the input in
// the middle of a long wait), it stops the loop at once. Once the loop is
// asked to stop (Ctrl-C, SIGTERM, SIGHUP), no further line is carried out,
// and the lines still waiting are dropped.
class ConsoleInput {
 public:
  // Carries out a line; false once it has ended the lines (`quit`): none
  // after it runs, and the run loop stops.
  using Handler = std::function<bool(const std::string& line)>;

  // Starts reading `fd`; each line (without its end) goes to `handler` on
  // the main run loop. The reading thread outlives this call.
  static void start(int fd, Handler handler);
};

}  // namespace mirevo::console
