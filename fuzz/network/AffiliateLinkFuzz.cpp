// Any text as an affiliate link: the length limits, the scheme, the
// function name and the escaped JSON object of its query.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Common/NetworkCommon/CPACPSManager.h"

using namespace mirevo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  for (const std::string& url : {std::string(raw), kAffiliateSchemePrefix.value() + std::string(raw)}) {
    const auto link = CPACPSManager::parseLink(url);
    if (!link) continue;
    if (url.rfind(kAffiliateSchemePrefix.value(), 0) != 0) std::abort();
    if (link->members && !link->members->is_object()) std::abort();
    if (link->functionId.find('?') != std::string::npos) std::abort();
  }
  return 0;
}
