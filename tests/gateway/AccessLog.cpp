/*
 * Turns each loopback server's access entries into formatted lines on a stream while the log
 * lives. The listener captures the shared sink rather than this object, so it never outlives what
 * it writes through.
 */
#include "tests/gateway/AccessLog.h"

#include <ostream>

#include "tests/gateway/ServerClock.h"

namespace mirevo::testing {

AccessLog::AccessLog(std::ostream& out) : sink_(std::make_shared<Sink>()) {
  sink_->out = &out;
  LoopbackServer::setAccessListener([sink = sink_](const AccessEntry& entry) {
    std::lock_guard lock(sink->mutex);
    if (sink->out) *sink->out << line(entry) << std::endl;
  });
}

AccessLog::~AccessLog() {
  LoopbackServer::setAccessListener(nullptr);
  // Taking the lock waits out any write in progress before the stream is dropped, so nothing
  // reaches it after destruction.
  std::lock_guard lock(sink_->mutex);
  sink_->out = nullptr;
}

std::string AccessLog::line(const AccessEntry& entry) {
  return server_clock::secondText(entry.at) + " " + server_clock::kZoneText + " " + entry.peer + " " +
         entry.method + " " + entry.operation + " " + std::to_string(entry.status);
}

}  // namespace mirevo::testing
