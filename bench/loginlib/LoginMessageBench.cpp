// Builds, enciphers and Base64-encodes a password-login request and decodes
// its reply, beside a plain memcpy-and-Base64 of the same bytes; prints the
// ratio of the two rates at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "loginlib/VQLoginBase64.h"
#include "loginlib/VQLoginRequestCryptor.h"
#include "loginlib/VQLoginServices.h"
#include "loginlib/VQLoginTLVDecoder.h"
#include "tests/loginlib/LoginTestSupport.h"

namespace {

using namespace mirevo;

VQLoginTLVInfo loginState() {
  VQLoginTLVInfo info;
  info.seq = 0x01020304;
  info.headerVersion = 273;
  info.account = "alice@example.com";
  info.password = "correct horse battery";
  info.guidVersion = 1;
  info.terminalType = 2;
  info.osVer = 0x02010800;
  info.guid = "0123456789ABCDEF0123456789ABCDEF";
  info.dbBufVer = 2;
  info.appID = 121;
  info.clientType = "apple";
  info.clientOSVersion = "8.1";
  info.appClientVer = "1.0.0";
  info.screen = "640*1136";
  info.appName = "Mirevo";
  info.networkType = "WIFI";
  info.area = "北京";
  info.uuid = "5F2C0B1E-6F0A-4B7C-9E55-7F3A1A2B3C4D";
  info.getSig = 3;
  info.sdkVersion = "1.1.0";
  return info;
}

// A success reply: pin, A2 ticket and lifetimes.
VQLoginBytes successReply() {
  VQLoginBytes a2;
  for (int i = 0; i < 64; ++i) a2.push_back(static_cast<uint8_t>(i * 7));
  VQLoginByteBuffer intervals;
  intervals.pushInt32(3600);
  intervals.pushInt32(86400);
  return testing::ReplyMessage(0, 0x01020304)
      .field(0x10, "pin_alice")
      .field(0xa, a2)
      .field(0xe, intervals.getBuffer())
      .bytes();
}

struct Fixture {
  Fixture() : state(std::make_shared<VQLoginSharedTLVInfo>(loginState())), info(loginState()) {
    command = std::make_shared<VQLoginService0x2x6>(state, 2, 6, 38);
    message = command->requestData(info);
    // The reply arrives enciphered under the request's key, without the key in front.
    const auto request = VQLoginRequestCryptor::encryptMsg(successReply(), kKey);
    const VQLoginBytes decoded = VQLoginBase64::dataFromBase64String(*request, kVQLoginBase64MessageFlags);
    replyText = VQLoginBase64::base64StringFromData(VQLoginBytes(decoded.begin() + 16, decoded.end()),
                                                   kVQLoginBase64MessageFlags);
    plainReplyText = VQLoginBase64::base64StringFromData(successReply(), kVQLoginBase64MessageFlags);
  }
  static constexpr const char* kKey = "0123456789abcdef";
  std::shared_ptr<VQLoginSharedTLVInfo> state;
  VQLoginTLVInfo info;
  std::shared_ptr<VQLoginService0x2x6> command;
  VQLoginBytes message;
  std::string replyText;
  std::string plainReplyText;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_PasswordLoginExchange(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    const VQLoginBytes message = f.command->requestData(f.info);
    auto request = f.command->getRequestFromRequestData(message, "https://login.example/applogin_v2", 38);
    benchmark::DoNotOptimize(request);
    auto reply = VQLoginRequestCryptor::decryptMsg(f.replyText, Fixture::kKey);
    auto info = VQLoginTLVDecoder(*reply).getResponseInfo();
    benchmark::DoNotOptimize(info);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PlainCopyAndBase64(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    VQLoginBytes copy(f.message.size());
    std::memcpy(copy.data(), f.message.data(), copy.size());
    auto text = VQLoginBase64::base64StringFromData(copy, kVQLoginBase64MessageFlags);
    benchmark::DoNotOptimize(text);
    auto reply = VQLoginBase64::dataFromBase64String(f.plainReplyText, kVQLoginBase64MessageFlags);
    benchmark::DoNotOptimize(reply);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PasswordLoginExchange);
BENCHMARK(BM_PlainCopyAndBase64);

// Keeps the time per iteration of each benchmark to print their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) perIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> perIteration;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto exchange = reporter.perIteration.find("BM_PasswordLoginExchange");
  const auto plain = reporter.perIteration.find("BM_PlainCopyAndBase64");
  if (exchange != reporter.perIteration.end() && plain != reporter.perIteration.end() && exchange->second > 0) {
    std::printf("login exchanges per second: %.0f; plain copy-and-Base64 per second: %.0f; ratio %.1fx slower\n",
                1e9 / exchange->second, 1e9 / plain->second, exchange->second / plain->second);
  }
  benchmark::Shutdown();
  return 0;
}
