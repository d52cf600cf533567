// Any bytes as the response cache's stored file: decoding gives a whole list
// of entries or nothing, never a crash. The input also becomes the body and
// headers of entries that must come back unchanged from their own file, with
// one of its bytes flipped by the input, to reach the decoder's deeper paths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/HttpResponseCache.h"

namespace {

using mirevo::sys::HttpCacheRecord;
using mirevo::sys::HttpResponseCache;

std::vector<HttpCacheRecord> recordsFrom(std::string_view input) {
  HttpCacheRecord record;
  record.key = "https://gw/client.action?functionId=x&" + std::string(input.substr(0, 16));
  record.response.status = 200;
  const size_t half = input.size() / 2;
  record.response.headers = {{std::string(input.substr(0, half)), std::string(input.substr(half))}};
  record.response.body = std::string(input);
  record.storedAtMillis = static_cast<int64_t>(input.size()) * 1000;
  record.maxAgeSeconds = 432000;
  return {record, HttpCacheRecord{"second", {}, 0, 0.5}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t weight = 0;
  if (const auto records = HttpResponseCache::decodeFile(input)) {
    for (const auto& record : *records) weight += record.key.size() + record.response.body.size();
  }

  const auto records = recordsFrom(input);
  std::string file = HttpResponseCache::encodeFile(records);
  if (HttpResponseCache::decodeFile(file) != records) std::abort();
  if (!file.empty() && size > 0) {
    file[data[0] % file.size()] ^= static_cast<char>(size > 1 ? data[1] | 1 : 1);
    if (const auto spoiled = HttpResponseCache::decodeFile(file)) weight += spoiled->size();
  }
  return static_cast<int>(weight & 0);
}
