#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/HttpClient.h"
#include "platform/sys/RunLoop.h"

namespace mirevo::sys {

class DispatchQueue;

// One reply of the response cache as its file keeps it.
struct HttpCacheRecord {
  std::string key;
  HttpResponse response;
  int64_t storedAtMillis = 0;  // calendar time, milliseconds since 1970
  double maxAgeSeconds = 0;

  friend bool operator==(const HttpCacheRecord& a, const HttpCacheRecord& b) {
    return a.key == b.key && a.storedAtMillis == b.storedAtMillis &&
           a.maxAgeSeconds == b.maxAgeSeconds && a.response.status == b.response.status &&
           a.response.headers == b.response.headers && a.response.body == b.response.body;
  }
};

// The HTTP client's response cache: replies by a key of the caller's
// choosing, each given back while younger than its own maximum age. Entries
// stored with the permanent policy also go to a file in the private data
// folder, so they survive a restart; their age is counted in calendar time,
// the others' on the monotonic clock. The file is read and written on a
// queue of the cache's own, never on the caller's thread; a file that cannot
// be read is moved aside and the cache starts empty. Thread-safe.
class HttpResponseCache {
 public:
  struct Options {
    std::function<Nanos()> monotonicClock;      // empty: the steady clock
    std::function<WallTime()> wallClock;        // empty: the main run loop's calendar time
    std::optional<std::filesystem::path> file;  // none: nothing is kept beyond the process
  };

  explicit HttpResponseCache(Options options);
  // Waits for the file to be written.
  ~HttpResponseCache();
  HttpResponseCache(const HttpResponseCache&) = delete;
  HttpResponseCache& operator=(const HttpResponseCache&) = delete;

  // The stored reply (marked `fromCache`) while it is young enough. The
  // first call waits for the file to have been read.
  std::optional<HttpResponse> lookup(const std::string& key) const;
  // A maximum age of zero or less removes the entry.
  void store(const std::string& key, const HttpResponse& response, Seconds maxAge,
             HttpCacheStorage storage);
  // Forgets every entry, the file's included.
  void clear();
  // Blocks until what was stored so far has reached the file.
  void flush();

  // The file's form (CBOR), pure so tests and fuzzing can reach it. Decoding
  // gives nothing for anything but a whole, well-formed file.
  static std::string encodeFile(const std::vector<HttpCacheRecord>& records);
  static std::optional<std::vector<HttpCacheRecord>> decodeFile(std::string_view bytes);

  // Where the application's client keeps its file.
  static std::filesystem::path defaultFile();

 private:
  struct Entry {
    HttpResponse response;
    bool permanent = false;
    Nanos storedAt{0};      // monotonic, for session entries
    WallTime storedAtWall;  // calendar, for permanent entries
    Nanos maxAge{0};
  };

  Nanos monotonicNow() const;
  WallTime wallNow() const;
  bool isFresh(const Entry& entry, Nanos now, WallTime wallNow) const;
  void waitUntilLoaded() const;
  void load();
  // Called with the lock held.
  void scheduleWrite();
  void writeFile();

  Options options_;
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
  bool writeScheduled_ = false;
  std::shared_future<void> loaded_;
  // Last member: it goes first, running what is queued while the rest stands.
  std::shared_ptr<DispatchQueue> queue_;
};

}  // namespace mirevo::sys
