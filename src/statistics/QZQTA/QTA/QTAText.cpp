/*
 * Converts text between character sets with iconv, and makes copies of JSON for log lines in which
 * the values under identifier-like keys become "***". Conversion runs the input through a
 * fixed-size output buffer, appending each filled chunk, then flushes the converter's final state.
 * Redaction walks arrays and objects to any depth and tests each object key against an exact list
 * and a few substrings.
 */
#include "statistics/QZQTA/QTA/QTAText.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <vector>

namespace mirevo::qta {

std::optional<std::string> convertCharset(std::string_view text, const std::string& from, const std::string& to) {
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string input(text);
  std::string output;
  // Four output bytes per input byte, plus some slack, fits most conversions in one pass. When it
  // does not, iconv reports E2BIG and the loop appends the full buffer and continues.
  std::vector<char> buffer(4 * input.size() + 16);
  char* in = input.data();
  size_t inLeft = input.size();
  bool ok = true;
  while (inLeft > 0) {
    char* out = buffer.data();
    size_t outLeft = buffer.size();
    const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    output.append(buffer.data(), buffer.size() - outLeft);
    // E2BIG only means the buffer filled. Any other error, such as an invalid or truncated
    // sequence, ends the conversion with no result.
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  if (ok) {
    char* out = buffer.data();
    size_t outLeft = buffer.size();
    // A null input asks iconv to write any closing shift sequence for a stateful encoding. Empty
    // input skips the loop and still reaches this flush.
    ok = iconv(cd, nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1);
    output.append(buffer.data(), buffer.size() - outLeft);
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return output;
}

namespace {

bool isIdentifierKey(std::string key) {
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const char* const kExact[] = {"uid", "pin", "udid", "idfa", "idfv", "imei", "mac", "openudid", "ct"};
  for (const char* exact : kExact) {
    if (key == exact) return true;
  }
  return key.find("deviceid") != std::string::npos || key.find("udid") != std::string::npos ||
         key.find("pin") != std::string::npos || key.find("token") != std::string::npos;
}

}  // namespace

Json redactIdentifiers(const Json& value) {
  if (value.is_array()) {
    Json out = Json::array();
    for (const auto& item : value) out.push_back(redactIdentifiers(item));
    return out;
  }
  if (!value.is_object()) return value;
  Json out = Json::object();
  // The whole value is replaced, so a nested object under a key such as "UserToken" (lowered to
  // "usertoken", which contains "token") becomes "***" without being walked.
  for (const auto& [key, item] : value.items()) out[key] = isIdentifierKey(key) ? Json("***") : redactIdentifiers(item);
  return out;
}

}  // namespace mirevo::qta
