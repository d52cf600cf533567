// A remote notification's payload: whatever JSON arrives, the alert shown
// has a title, and the texts are the payload's own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Classes/App/AppDelegate.h"
#include "Common/CommonUtilityTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto payload = mirevo::commonUtilityTable.dictionaryFromJsonString(text);
  const mirevo::Json value = payload.ok() ? payload.value() : mirevo::Json();
  const auto alert = mirevo::remoteNotificationAlert(value);
  if (alert.title.empty()) std::abort();
  return 0;
}

extern "C" const char* const* mirevoFuzzSeeds(size_t* count) {
  static const char* const seeds[] = {
      R"({"title":"到货提醒","aps":{"alert":"您的订单已送达","badge":1}})",
      R"({"title":"","aps":{"alert":{"body":"x"}}})", R"({"aps":[]})", "[]", "{"};
  *count = sizeof seeds / sizeof *seeds;
  return seeds;
}
