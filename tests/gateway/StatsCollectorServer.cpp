/*
 * Runs a loopback usage-statistics collector. Each request is parsed into a CollectorUpload that
 * lists every problem found instead of refusing it, then recorded, then possibly held. It is
 * answered with the status and delay in force when it arrived. The form is split on the raw '&'
 * and '=' before percent-decoding, and each value is converted from GB 18030 to UTF-8.
 */
#include "tests/gateway/StatsCollectorServer.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace mirevo::testing {
namespace {

// Each name must appear exactly once, and their count is also the expected total of fields.
constexpr const char* kFieldNames[] = {"t", "m", "uid", "sid", "ref", "rm", "v"};

// The collector reads its form values as GB 18030.
std::optional<std::string> fromGb18030(const std::string& bytes) {
  // Failing to open the converter and failing to convert the whole input both give nullopt. The
  // caller then keeps the raw bytes.
  iconv_t cd = iconv_open("UTF-8", "GB18030");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string input = bytes;
  // A GB 18030 character takes at least one byte and UTF-8 needs at most four, so four times the
  // input plus slack is enough.
  std::vector<char> output(input.size() * 4 + 16);
  char* in = input.data();
  size_t inLeft = input.size();
  char* out = output.data();
  size_t outLeft = output.size();
  const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return std::nullopt;
  return std::string(output.data(), output.size() - outLeft);
}

}  // namespace

std::optional<std::string> CollectorUpload::field(std::string_view name) const {
  return exactFieldValue(fields, name);
}

std::vector<Json> CollectorUpload::records() const {
  std::vector<Json> out;
  if (v && v->is_object() && v->contains("data") && (*v)["data"].is_array()) {
    for (const auto& record : (*v)["data"]) out.push_back(record);
  }
  return out;
}

StatsCollectorServer::StatsCollectorServer() {
  server_.setName("statistics");
  server_.setRecording(false);  // the uploads recorded below are the record
  server_.handle(kPath, [this](const RecordedRequest& request) { return serve(request); });
}

// stop() releases held replies before stopping the server, so no serve call stays blocked on a
// hold.
StatsCollectorServer::~StatsCollectorServer() { stop(); }

Fields StatsCollectorServer::settings() const { return {{"STATISTICS_COLLECTOR_URL", baseUrl()}}; }

std::string StatsCollectorServer::baseUrl() const { return server_.baseUrl(); }

// Resets both the status and the delay, undoing failWithStatus and stall together.
void StatsCollectorServer::accept() {
  std::lock_guard lock(mutex_);
  status_ = 200;
  delay_ = std::chrono::milliseconds(0);
}

void StatsCollectorServer::failWithStatus(int status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

void StatsCollectorServer::stall(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  delay_ = delay;
}

CollectorUpload StatsCollectorServer::understand(const RecordedRequest& request) {
  CollectorUpload upload;
  upload.raw = request;
  if (request.method != "POST") upload.problems.push_back("method " + request.method + " is not POST");
  if (std::any_of(request.body.begin(), request.body.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; })) {
    upload.problems.push_back("the form text is not pure ASCII");
  }
  // Split the raw body itself, so that escaped "&" and "=" stay inside values.
  std::string_view body = request.body;
  while (!body.empty()) {
    const size_t end = std::min(body.find('&'), body.size());
    const std::string_view pair = body.substr(0, end);
    const size_t equals = pair.find('=');
    const std::string name = LoopbackServer::percentDecode(pair.substr(0, equals), false);
    const std::string raw =
        equals == std::string_view::npos ? std::string() : LoopbackServer::percentDecode(pair.substr(equals + 1), false);
    const auto value = fromGb18030(raw);
    if (!value) upload.problems.push_back("field " + name + " is not GB 18030 text");
    upload.fields.emplace_back(name, value.value_or(raw));
    // Skips the '&' as well; on the last pair end + 1 would pass the end, hence the min.
    // "a=1&&b=2" yields an empty middle pair named "".
    body.remove_prefix(std::min(end + 1, body.size()));
  }
  for (const char* name : kFieldNames) {
    const auto count = std::count_if(upload.fields.begin(), upload.fields.end(),
                                     [name](const auto& field) { return field.first == name; });
    if (count != 1) upload.problems.push_back(std::string("field ") + name + " sent " + std::to_string(count) + " times");
  }
  // Catches extra names that the per-name count misses: seven expected fields plus one stray make
  // 8, not 7.
  if (upload.fields.size() != std::size(kFieldNames)) upload.problems.push_back("unexpected fields in the form");
  if (const auto v = upload.field("v")) {
    Json parsed = Json::parse(*v, nullptr, false);
    if (parsed.is_discarded()) {
      upload.problems.push_back("v is not JSON");
    } else {
      if (!parsed.is_object() || parsed.size() != 1 || !parsed.contains("data") || !parsed["data"].is_array()) {
        upload.problems.push_back("v is not an object of one array `data`");
      }
      // Kept even when its shape is wrong; records() checks the shape again before reading `data`.
      upload.v = std::move(parsed);
    }
  }
  return upload;
}

Reply StatsCollectorServer::serve(const RecordedRequest& request) {
  Reply reply;
  {
    std::lock_guard lock(mutex_);
    // Status and delay are copied under the lock when the upload arrives, so a later change does
    // not alter a reply already under way.
    reply = Reply::text("", status_);
    reply.contentType = "image/gif";
    reply.delay = delay_;
  }
  // Recorded before the hold, so waitForUploads sees an upload whose reply is still held.
  uploads_.add(understand(request));
  holds_.waitWhileHeld(kPath);
  return reply;
}

std::vector<CollectorUpload> StatsCollectorServer::uploads() const { return uploads_.all(); }

size_t StatsCollectorServer::uploadCount() const { return uploads_.size(); }

bool StatsCollectorServer::waitForUploads(size_t count, std::chrono::milliseconds timeout) const {
  return uploads_.waitFor(count, timeout);
}

void StatsCollectorServer::clearUploads() { uploads_.clear(); }

}  // namespace mirevo::testing
