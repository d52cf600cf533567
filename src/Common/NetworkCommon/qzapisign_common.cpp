/*
 * Produces the request-signature fields. The current millisecond time becomes "st", which is both
 * sent and used as the HMAC key, and the listed fields are hashed in the order given.
 */
#include "Common/NetworkCommon/qzapisign_common.h"

#include <chrono>

#include "Common/codec/Base64.h"
#include "Common/codec/Digest.h"
#include "platform/sys/RunLoop.h"

namespace mirevo {

const char* qzapisign_ltoa(std::int64_t value, char (&buffer)[21], int base) {
  if (base != 10) return nullptr;
  // Fills backwards from the last byte. 21 bytes hold the longest value, "-9223372036854775808"
  // (20 characters), plus the terminating zero.
  char* at = buffer + sizeof buffer - 1;
  *at = '\0';
  if (value >= 0) {
    do {
      *--at = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
  } else {
    // Digits from the negative remainders, so the smallest value needs no
    // positive counterpart.
    do {
      *--at = static_cast<char>('0' - value % 10);
      value /= 10;
    } while (value != 0);
    *--at = '-';
  }
  return at;
}

const char* currentTimeMillis(char (&buffer)[21]) {
  const auto sinceEpoch = sys::RunLoop::main().wallNow().time_since_epoch();
  return qzapisign_ltoa(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count(), buffer, 10);
}

std::optional<Json> qzapisign_sign(const Json& values, const std::vector<std::string>& order) {
  if (!values.is_object()) return std::nullopt;
  char timeBuffer[21];
  // Copied out so the same text can key the HMAC and be returned as "st".
  const std::string st = currentTimeMillis(timeBuffer);

  codec::HmacMd5 hmac(st);
  hmac.update("sv");
  hmac.update("1");
  for (const auto& name : order) {
    const auto it = values.find(name);
    // A name listed twice is hashed twice. Any missing or non-text field stops the whole
    // signature.
    if (it == values.end() || !it->is_string()) return std::nullopt;
    hmac.update(name);
    hmac.update(it->get_ref<const std::string&>());
  }
  const auto digest = hmac.digest();
  Json out = Json::object();
  out["st"] = st;
  out["sv"] = "1";
  out["sign"] = codec::base64UrlEncodeNoPadding(
      std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
  return out;
}

}  // namespace mirevo
