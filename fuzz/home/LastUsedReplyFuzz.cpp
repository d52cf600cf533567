// Any body as the last-used address reply: the data service's completion and
// what the start-up decision keeps of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Classes/Home/FirstStartApp.h"
#include "Classes/Home/HomeManager.h"

using namespace mirevo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Json parsed = Json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
  const HomeReply answer = lastUsedAddressCompletion(nullptr, parsed.is_discarded() ? nullptr : &parsed);
  if (answer.flag && !answer.reply) std::abort();
  const LastUsedPlace place = readLastUsedPlace(answer.reply.value_or(Json()));
  if (!place.fullAddress && !(place.poi.empty() && place.latitude.empty() && place.longitude.empty())) std::abort();
  return 0;
}
