#include "ConsoleInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/sys/RunLoop.h"

namespace mirevo::console {
namespace {

// Input that follows a read this soon counts as arriving with it: a script's
// lines and its end come together, a person's come apart.
constexpr int kFollowingInputMs = 50;

struct Lines {
  std::mutex mutex;
  std::deque<std::string> waiting;
  bool ended = false;
  // Main thread only: a line is being carried out; the lines have ended
  // (`quit`), and nothing more is carried out.
  bool running = false;
  bool finished = false;
  ConsoleInput::Handler handler;
};

// No line is carried out any more, and what waits is dropped.
void finish(const std::shared_ptr<Lines>& lines) {
  lines->finished = true;
  std::lock_guard lock(lines->mutex);
  lines->waiting.clear();
}

// Carries out the next waiting line, unless one is running (a nested run of
// the loop, inside a wait, gets here too): that one asks again when done.
// Once the loop is asked to stop (Ctrl-C, SIGTERM, SIGHUP), no further line
// runs: the loop still runs what is posted before it takes the stop.
void carryOutNext(const std::shared_ptr<Lines>& lines) {
  if (lines->running || lines->finished) return;
  if (sys::RunLoop::main().isStopRequested()) {
    finish(lines);
    return;
  }
  std::string line;
  {
    std::lock_guard lock(lines->mutex);
    if (lines->waiting.empty()) {
      if (lines->ended) sys::RunLoop::main().stop();
      return;
    }
    line = std::move(lines->waiting.front());
    lines->waiting.pop_front();
  }
  lines->running = true;
  const bool goOn = lines->handler(line);
  lines->running = false;
  if (!goOn || sys::RunLoop::main().isStopRequested()) {
    finish(lines);
    sys::RunLoop::main().stop();
    return;
  }
  std::lock_guard lock(lines->mutex);
  if (!lines->waiting.empty() || lines->ended) {
    sys::MainQueue::async([lines] { carryOutNext(lines); });
  }
}

// Some bytes of `fd`: none at its end or on an error.
ssize_t readSome(int fd, char* buffer, size_t size) {
  while (true) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool moreFollows(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, kFollowingInputMs) > 0;
}

// A byte-order mark that an editor put at the start of a saved script is
// not part of its first line. False while the input so far could still
// start with one: its lines wait for the rest.
bool dropByteOrderMark(std::string& input, bool ended) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (input.size() < kByteOrderMark.size() && !ended && kByteOrderMark.starts_with(input)) return false;
  if (input.starts_with(kByteOrderMark)) input.erase(0, kByteOrderMark.size());
  return true;
}

void readLines(int fd, const std::shared_ptr<Lines>& lines) {
  std::string pending;
  char buffer[4096];
  bool ended = false;
  bool started = false;
  while (!ended) {
    // Blocks for the next input, then takes what follows at once with it.
    do {
      const ssize_t n = readSome(fd, buffer, sizeof buffer);
      if (n <= 0) {
        ended = true;
        break;
      }
      pending.append(buffer, static_cast<size_t>(n));
    } while (moreFollows(fd));
    if (!started && !(started = dropByteOrderMark(pending, ended))) continue;
    std::deque<std::string> complete;
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      complete.push_back(pending.substr(0, end));
    }
    if (ended && !pending.empty()) complete.push_back(std::move(pending));
    bool stopNow = false;
    {
      std::lock_guard lock(lines->mutex);
      for (auto& line : complete) lines->waiting.push_back(std::move(line));
      lines->ended = ended;
      // Nothing left to run: the end stops even a line still running.
      stopNow = ended && lines->waiting.empty();
    }
    if (stopNow) {
      sys::RunLoop::main().stop();
    } else {
      sys::MainQueue::async([lines] { carryOutNext(lines); });
    }
  }
}

}  // namespace

void ConsoleInput::start(int fd, Handler handler) {
  auto lines = std::make_shared<Lines>();
  lines->handler = std::move(handler);
  std::thread(readLines, fd, lines).detach();
}

}  // namespace mirevo::console
