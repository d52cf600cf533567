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
