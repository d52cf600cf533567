// Builds a password-login message, draws a fresh message key, enciphers the
// message under it and Base64-encodes the request body (the login road's
// codec work for one request), beside the cipher alone over the same message
// bytes: the one step the protocol cannot do without.
#include <cstdio>
#include <memory>

#include "bench/support/InterleavedRatio.h"
#include "loginlib/VQLoginRequestCryptor.h"
#include "loginlib/VQLoginServices.h"
#include "loginlib/VQLoginTea.h"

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

}  // namespace

int main() {
  const auto state = std::make_shared<VQLoginSharedTLVInfo>(loginState());
  const VQLoginTLVInfo info = loginState();
  const auto command = std::make_shared<VQLoginService0x2x6>(state, 2, 6, 38);
  const VQLoginBytes message = command->requestData(info);
  const uint8_t key[16] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  VQLoginBytes cipher(tea_padded_length(static_cast<uint32_t>(message.size())));
  int status = 0;

  bench::Comparison comparison{
      "login-message", "message", "cipher alone",
      [&] {
        const VQLoginBytes built = command->requestData(info);
        const std::string messageKey = VQLoginRequestCryptor::getRandomKey();
        const auto body = VQLoginRequestCryptor::encryptMsg(built, messageKey);
        if (!body || body->empty()) status = 1;
      },
      [&] {
        uint32_t length = 0;
        tea_encrypt_message(message.data(), static_cast<uint32_t>(message.size()), key, cipher.data(), &length);
        if (length != cipher.size()) status = 1;
      }};
  comparison.rounds = 31;
  comparison.runsPerRound = 2000;
  comparison.warmUpRuns = 200;
  bench::report(comparison);
  if (status != 0) std::fprintf(stderr, "login-message: a message was not made\n");
  return status;
}
