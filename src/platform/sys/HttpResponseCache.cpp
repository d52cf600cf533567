/*
 * Keeps HTTP replies in memory under string keys, each with a maximum age, and mirrors the
 * permanent ones into a CBOR file. Constructing the cache with a file queues a load on a serial
 * queue. Lookup, store and clear wait on a shared future until that load ends, so the load never
 * overwrites newer entries. Session entries age by a monotonic clock and permanent ones by wall
 * time, so that age still holds after a restart. Changes to permanent entries schedule one
 * coalesced write on the same queue, which snapshots the fresh permanent entries under the mutex
 * and writes them atomically, or removes the file when none remain.
 */
#include "platform/sys/HttpResponseCache.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <utility>

#include "platform/sys/AppPaths.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/Json.h"
#include "platform/sys/Log.h"

namespace mirevo::sys {
namespace {

constexpr const char* kHttpResponseCacheComponent = "http-cache";
constexpr const char* kFileName = "ResponseCache.cbor";
// Decoding rejects the whole file when its version differs from this value.
constexpr int kFileVersion = 1;
// The file nests four levels; anything deeper is damage, refused before the
// reader recurses into it.
constexpr int kMaxNesting = 8;

// Builds the document like the library's own reader, refusing deep nesting
// and containers that announce more entries than the file has bytes (the
// library would throw on those rather than report them).
class BoundedReader {
 public:
  using Dom = nlohmann::detail::json_sax_dom_parser<Json>;
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  // The false turns off the DOM builder's exceptions, so a bad document is reported by a false
  // return instead.
  BoundedReader(Json& out, size_t inputSize) : dom_(out, false), inputSize_(inputSize) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) { return dom_.number_float(v, s); }
  bool string(string_t& v) { return dom_.string(v); }
  bool binary(binary_t& v) { return dom_.binary(v); }
  // Depth and size are checked before the DOM sees the container; end_object and end_array undo
  // the depth count.
  bool start_object(std::size_t n) { return enter(n) && dom_.start_object(n); }
  bool key(string_t& v) { return dom_.key(v); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return enter(n) && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception&) {
    // Returning false makes sax_parse stop and return false instead of throwing.
    return false;
  }

 private:
  // An unknown size (an indefinite-length container) is announced as -1.
  bool enter(std::size_t announced) {
    // Every entry takes at least one byte, so a 20-byte file announcing a million entries is
    // refused before any allocation for them.
    return ++depth_ <= kMaxNesting &&
           (announced == static_cast<std::size_t>(-1) || announced <= inputSize_);
  }

  Dom dom_;
  size_t inputSize_;
  int depth_ = 0;
};

const Json* member(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// Every field must be present with its type, and one malformed header rejects the record, which in
// turn rejects the whole file in decodeFile.
std::optional<HttpCacheRecord> decodeRecord(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const Json* key = member(entry, "key");
  const Json* storedAt = member(entry, "storedAt");
  const Json* maxAge = member(entry, "maxAge");
  const Json* status = member(entry, "status");
  const Json* headers = member(entry, "headers");
  const Json* body = member(entry, "body");
  if (!key || !key->is_string() || !storedAt || !storedAt->is_number_integer() || !maxAge ||
      !maxAge->is_number() || !status || !status->is_number_integer() || !headers ||
      !headers->is_array() || !body || !body->is_binary()) {
    return std::nullopt;
  }
  HttpCacheRecord record;
  record.key = key->get<std::string>();
  record.storedAtMillis = storedAt->get<int64_t>();
  // storedAt must be an integer, but maxAge may be any number, because it is written as a double.
  record.maxAgeSeconds = maxAge->get<double>();
  record.response.status = status->get<long>();
  for (const auto& header : *headers) {
    if (!header.is_array() || header.size() != 2 || !header[0].is_string() ||
        !header[1].is_string()) {
      return std::nullopt;
    }
    record.response.headers.emplace_back(header[0].get<std::string>(),
                                         header[1].get<std::string>());
  }
  const auto& bytes = body->get_binary();
  record.response.body.assign(bytes.begin(), bytes.end());
  return record;
}

int64_t toMillis(WallTime t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

WallTime fromMillis(int64_t ms) {
  return WallTime(std::chrono::duration_cast<WallTime::duration>(std::chrono::milliseconds(ms)));
}

// Ages beyond these hold no meaning for a cache, and would overflow the
// clocks' nanosecond counts.
constexpr double kLongestAgeSeconds = 1e9;
constexpr int64_t kLatestMillis = int64_t{1} << 42;  // a century past 2100

Nanos ageOf(Seconds maxAge) {
  // Capping at 1e9 seconds keeps the nanosecond count near 1e18, below the int64 limit of about
  // 9.2e18.
  return toNanos(Seconds(std::min(maxAge.count(), kLongestAgeSeconds)));
}

}  // namespace

std::string HttpResponseCache::encodeFile(const std::vector<HttpCacheRecord>& records) {
  Json entries = Json::array();
  for (const auto& record : records) {
    Json headers = Json::array();
    for (const auto& [name, value] : record.response.headers)
      headers.push_back(Json::array({name, value}));
    Json entry = Json::object();
    entry["key"] = record.key;
    entry["storedAt"] = record.storedAtMillis;
    entry["maxAge"] = record.maxAgeSeconds;
    entry["status"] = record.response.status;
    entry["headers"] = std::move(headers);
    entry["body"] = Json::binary(
        std::vector<std::uint8_t>(record.response.body.begin(), record.response.body.end()));
    entries.push_back(std::move(entry));
  }
  Json file = Json::object();
  file["version"] = kFileVersion;
  file["entries"] = std::move(entries);
  const auto bytes = Json::to_cbor(file);
  return std::string(bytes.begin(), bytes.end());
}

std::optional<std::vector<HttpCacheRecord>> HttpResponseCache::decodeFile(std::string_view bytes) {
  Json file;
  BoundedReader reader(file, bytes.size());
  bool read = false;
  try {
    read = Json::sax_parse(bytes.begin(), bytes.end(), &reader,
                           nlohmann::detail::input_format_t::cbor);
  } catch (const Json::exception&) {
    // A JSON exception from sax_parse is also treated as a damaged file.
    read = false;  // whatever the library still throws on is damage too
  }
  if (!read || !file.is_object()) return std::nullopt;
  const Json* version = member(file, "version");
  const Json* entries = member(file, "entries");
  if (!version || *version != kFileVersion || !entries || !entries->is_array()) return std::nullopt;
  std::vector<HttpCacheRecord> records;
  for (const auto& entry : *entries) {
    auto record = decodeRecord(entry);
    // One undecodable record discards every record; load then moves the file aside.
    if (!record) return std::nullopt;
    records.push_back(std::move(*record));
  }
  return records;
}

std::filesystem::path HttpResponseCache::defaultFile() {
  return AppPaths::dataDirectory() / kFileName;
}

HttpResponseCache::HttpResponseCache(Options options) : options_(std::move(options)) {
  auto done = std::make_shared<std::promise<void>>();
  loaded_ = done->get_future().share();
  // Without a file the future is ready at once and no queue exists, so scheduleWrite and flush do
  // nothing.
  if (!options_.file) {
    done->set_value();
    return;
  }
  queue_ = DispatchQueue::serial("http-cache");
  queue_->async([this, done] {
    load();
    done->set_value();
  });
}

HttpResponseCache::~HttpResponseCache() = default;

Nanos HttpResponseCache::monotonicNow() const {
  if (options_.monotonicClock) return options_.monotonicClock();
  return std::chrono::duration_cast<Nanos>(std::chrono::steady_clock::now().time_since_epoch());
}

WallTime HttpResponseCache::wallNow() const {
  return options_.wallClock ? options_.wallClock() : RunLoop::main().wallNow();
}

bool HttpResponseCache::isFresh(const Entry& entry, Nanos now, WallTime wall) const {
  // Permanent entries age by wall time, since steady-clock readings mean nothing across a restart;
  // session entries use the monotonic clock, unaffected by clock changes.
  if (entry.permanent) return wall - entry.storedAtWall < entry.maxAge;
  return now - entry.storedAt < entry.maxAge;
}

void HttpResponseCache::waitUntilLoaded() const { loaded_.wait(); }

std::optional<HttpResponse> HttpResponseCache::lookup(const std::string& key) const {
  waitUntilLoaded();
  // Both clocks are read before taking the lock, so an injected clock runs unlocked.
  const Nanos now = monotonicNow();
  const WallTime wall = wallNow();
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(key);
  if (it == entries_.end() || !isFresh(it->second, now, wall)) return std::nullopt;
  // The caller gets a copy marked fromCache; the stored copy always keeps it false.
  HttpResponse response = it->second.response;
  response.fromCache = true;
  return response;
}

void HttpResponseCache::store(const std::string& key, const HttpResponse& response, Seconds maxAge,
                              HttpCacheStorage storage) {
  waitUntilLoaded();
  const Nanos now = monotonicNow();
  const WallTime wall = wallNow();
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(key);
  const bool wasPermanent = it != entries_.end() && it->second.permanent;
  const bool keeps = maxAge > Seconds(0);  // also false for a NaN age
  if (!keeps) {
    if (it != entries_.end()) entries_.erase(it);
  } else {
    // Fields in order: response, permanent, monotonic and wall store times, capped maximum age.
    Entry entry{response, storage == HttpCacheStorage::Permanent, now, wall, ageOf(maxAge)};
    entry.response.fromCache = false;
    entries_.insert_or_assign(key, std::move(entry));
  }
  // A write is scheduled when the old or the new entry is permanent: replacing a permanent entry
  // with a session one still writes, so the file drops it.
  if (wasPermanent || (keeps && storage == HttpCacheStorage::Permanent)) scheduleWrite();
}

void HttpResponseCache::clear() {
  waitUntilLoaded();
  std::lock_guard lock(mutex_);
  entries_.clear();
  // Always writes; with no entries left, the write removes the file.
  scheduleWrite();
}

void HttpResponseCache::flush() {
  // Draining waits for the load and any queued write to finish.
  if (queue_) queue_->drain();
}

void HttpResponseCache::scheduleWrite() {
  // One write stands for every change made before it runs.
  if (!queue_ || writeScheduled_) return;
  writeScheduled_ = true;
  queue_->async([this] { writeFile(); });
}

void HttpResponseCache::writeFile() {
  std::vector<HttpCacheRecord> records;
  {
    const WallTime wall = wallNow();
    std::lock_guard lock(mutex_);
    // The flag is reset before the snapshot, so a change made after it schedules another write.
    writeScheduled_ = false;
    for (const auto& [key, entry] : entries_) {
      // Session entries and those expired by wall time are left out of the file.
      if (!entry.permanent || wall - entry.storedAtWall >= entry.maxAge) continue;
      records.push_back({key, entry.response, toMillis(entry.storedAtWall),
                         std::chrono::duration<double>(entry.maxAge).count()});
    }
  }
  const auto& path = *options_.file;
  if (records.empty()) {
    std::error_code ec;
    // The removal error is ignored; a missing file reads as an empty cache.
    std::filesystem::remove(path, ec);
    return;
  }
  if (!AppPaths::writeFileAtomically(path, encodeFile(records))) {
    Log::error(kHttpResponseCacheComponent, "the response cache could not be written");
  }
}

void HttpResponseCache::load() {
  const auto& path = *options_.file;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  const auto bytes = AppPaths::readFile(path);
  // A file that cannot be read is handled as damaged, like one that cannot be decoded.
  auto records = bytes ? decodeFile(*bytes) : std::nullopt;
  if (!records) {
    // Kept for inspection; the next write starts a new file.
    AppPaths::moveAside(path);
    Log::error(kHttpResponseCacheComponent,
               "the response cache file was damaged and has been moved aside");
    return;
  }
  const WallTime wall = wallNow();
  std::lock_guard lock(mutex_);
  for (auto& record : *records) {
    // Written by this cache, these are always in range; anything else is skipped.
    if (!(record.maxAgeSeconds > 0) || record.storedAtMillis < 0 ||
        record.storedAtMillis > kLatestMillis)
      continue;
    Entry entry;
    entry.response = std::move(record.response);
    entry.permanent = true;
    entry.storedAtWall = fromMillis(record.storedAtMillis);
    entry.maxAge = ageOf(Seconds(record.maxAgeSeconds));
    // The monotonic time passed is unused, because these entries are permanent and age by wall
    // time.
    if (!isFresh(entry, Nanos(0), wall)) continue;
    // Nothing can have been stored yet: lookups and stores wait for the load.
    entries_.emplace(std::move(record.key), std::move(entry));
  }
}

}  // namespace mirevo::sys
