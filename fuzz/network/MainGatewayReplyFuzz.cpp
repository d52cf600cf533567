// Any reply body through the main-gateway road: the client's JSON and XML
// readers, the server-code handler, and a whole request of each parse type
// on a client that judges codes and posts its errors. The HTTP client is
// replaced by one that answers every request with the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Common/NetworkCommon/QZNetwork.h"
#include "fuzz/network/AnsweringHttpClient.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
// This target has no include path to the tests' support folder.
#include "tests/support/TemporaryDirectory.h"

namespace {

using namespace mirevo;

std::shared_ptr<fuzzing::AnsweringHttpClient> setUp() {
  static const testing::TemporaryDirectory dir("mirevo-fuzz");
  sys::Settings::overrideForTesting("DATA_DIR", dir.path().string());
  sys::Settings::overrideForTesting("MAIN_GATEWAY_URL",
                                    "http://127.0.0.1:9/client.action?functionId=");
  sys::RunLoop::main().bindToCurrentThread();
  auto client = std::make_shared<fuzzing::AnsweringHttpClient>();
  sys::HttpClient::setSharedForTesting(client);
  return client;
}

size_t weigh(const QZResultObject& result) {
  if (const Json* json = result.json()) return json->size();
  if (const std::string* bytes = result.bytes()) return bytes->size();
  if (const QZNetworkResult* report = result.report())
    return report->result ? report->result->size() : 0;
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto http = setUp();
  http->body.assign(reinterpret_cast<const char*>(data), size);

  size_t weight = 0;
  std::optional<sys::Error> error;
  if (const auto json = QZNetwork::parserJsonWithData(http->body, error)) {
    weight += json->size();
    if (const auto code = QZStoreNetwork::serverCodeHandler({*json}))
      weight += code->message.size();
  }
  error.reset();
  if (const auto xml = QZNetwork::parseXMLWithData(http->body, error)) {
    if (const auto code = QZStoreNetwork::serverCodeHandler({*xml})) weight += code->message.size();
  }

  const auto client = QZStoreNetwork::network();
  size_t finished = 0;
  for (const int32_t parseType : {0, 1, 7}) {
    auto setup = RequestSetupModel::model();
    setup->functionId = "newUserInfo";
    setup->params = Json{{"pin", "p" + std::to_string(parseType)}};
    setup->parseType = parseType;
    client->startWithSetup(
        setup,
        [&](const QZResultObject& result, const std::optional<sys::Error>&) {
          ++finished;
          weight += weigh(result);
        },
        nullptr);
  }
  sys::RunLoop::main().runUntilIdle();
  // Every request ends, exactly once, whatever the reply.
  if (finished != 3) std::abort();
  return static_cast<int>(weight & 0);
}
