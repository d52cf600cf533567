// Any reply body through the delegate layer's reader: as it comes, and
// enciphered as the "des" of a code "6" reply, with and without the session
// key; the code table judges whatever is read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "Common/NetworkCommon/DES.h"
#include "Common/NetworkCommon/NetworkControllerQZCategory.h"
#include "platform/sys/Log.h"

namespace {

using namespace mirevo;

constexpr const char* kSessionKey = "s3ss10nk";

void check(const DelegateReply& reply) {
  // A reply that did not parse carries its parse error and nothing else.
  if (!reply.object && (!reply.error || reply.responseCode)) std::abort();
  if (reply.object && !reply.error && reply.responseCode != "0" && reply.responseCode != "6") std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Damaged ciphertexts are logged; the run need not show them.
  static const bool quiet = (sys::Log::setSinkForTesting([](sys::Log::Level, const std::string&) {}), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::optional<std::string>& key : {std::optional<std::string>(), std::optional<std::string>(kSessionKey)}) {
    check(NetworkControllerQZCategory::readReply(text, "fuzz/op", key));
  }
  if (const auto cipher = DES::doCipher(text, kSessionKey, DES::kEncrypt); cipher.ok()) {
    Json wrapped = Json::object();
    wrapped["code"] = "6";
    wrapped["des"] = cipher.value();
    const auto reply = NetworkControllerQZCategory::readReply(wrapped.dump(), "fuzz/op", kSessionKey);
    check(reply);
    if (reply.responseCode != "6") std::abort();
  }
  return 0;
}
