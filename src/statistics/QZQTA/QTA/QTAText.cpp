#include "statistics/QZQTA/QTA/QTAText.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "Common/codec/Base64.h"
#include "Common/codec/Utf8.h"

namespace mirevo::qta {

namespace {

// Length of the well-formed UTF-8 sequence at `i`, or 0 when there is none.
size_t sequenceLength(std::string_view bytes, size_t i) {
  const auto c = static_cast<uint8_t>(bytes[i]);
  if (c < 0x80) return 1;
  size_t extra = 0;
  uint32_t cp = 0;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + extra >= bytes.size()) return 0;
  for (size_t k = 1; k <= extra; ++k) {
    const auto cc = static_cast<uint8_t>(bytes[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
      cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return 0;
  }
  return extra + 1;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) { return codec::isValidUtf8(bytes); }

std::string makeValidUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = sequenceLength(bytes, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD
      ++i;
    } else {
      out.append(bytes.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::optional<std::string> convertCharset(std::string_view text, const std::string& from, const std::string& to) {
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string input(text);
  std::string output;
  std::vector<char> buffer(4 * input.size() + 16);
  char* in = input.data();
  size_t inLeft = input.size();
  bool ok = true;
  while (inLeft > 0) {
    char* out = buffer.data();
    size_t outLeft = buffer.size();
    const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    output.append(buffer.data(), buffer.size() - outLeft);
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  if (ok) {
    char* out = buffer.data();
    size_t outLeft = buffer.size();
    ok = iconv(cd, nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1);
    output.append(buffer.data(), buffer.size() - outLeft);
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return output;
}

std::string base64Encode(std::string_view bytes) { return codec::base64Encode(bytes); }

std::optional<std::string> base64Decode(std::string_view text) {
  auto bytes = codec::base64Decode(text);
  if (!bytes) return std::nullopt;
  return asText(*bytes);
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
  for (const auto& [key, item] : value.items()) out[key] = isIdentifierKey(key) ? Json("***") : redactIdentifiers(item);
  return out;
}

}  // namespace mirevo::qta
