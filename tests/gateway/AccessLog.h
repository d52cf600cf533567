#pragma once

#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>

#include "tests/gateway/LoopbackServer.h"

namespace mirevo::testing {

// The access log of every loopback server of the process while it lives,
// as a server keeps one: a line for each request answered, with the time by
// the servers' clock, the peer, the method, the operation (the function id
// a gateway request names, else the path) and the status. Never the query
// or the body, which carry pins, tokens, signatures and passwords.
class AccessLog {
 public:
  explicit AccessLog(std::ostream& out);
  ~AccessLog();
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;

  static std::string line(const AccessEntry& entry);

 private:
  // Shared with the listener, which a server thread may still hold when the
  // log ends: it then writes nothing.
  struct Sink {
    std::mutex mutex;
    std::ostream* out;
  };
  std::shared_ptr<Sink> sink_;
};

}  // namespace mirevo::testing
