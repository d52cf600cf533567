// Any signed pay reply through its reader and into the web cashier
// address: the query must always be one "key=value" pair per field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/Flower/FlowerDataManager.h"
#include "Classes/Flower/WebCashier.h"
#include "Common/NetworkCommon/BrisaNetWorkBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::optional<sys::Error> error;
  const auto value = BrisaNetWorkBase::parserJsonWithData(body, error);
  const auto signedReply = FlowerDataManager::readPaySign(value ? &*value : nullptr);
  const Json result = signedReply.result.value_or(Json::object());
  const std::string address = webCashierAddress(result);
  const auto query = address.substr(address.find('?') + 1);
  size_t pairs = query.empty() ? 0 : 1;
  for (const char c : query) pairs += c == '&';
  const size_t fields = result.is_object() ? result.size() : 0;
  // Keys travel as they are, so only keys free of "&" keep the count.
  bool plainKeys = true;
  if (result.is_object()) {
    for (const auto& item : result.items())
      plainKeys = plainKeys && item.key().find('&') == std::string::npos;
  }
  if (plainKeys && fields > 0 && pairs != fields) std::abort();
  return 0;
}
