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
#include "tests/loginlib/PasswordLoginState.h"

using namespace mirevo;
using mirevo::testing::passwordLoginState;

int main() {
  const auto state = std::make_shared<VQLoginSharedTLVInfo>(passwordLoginState());
  const VQLoginTLVInfo info = passwordLoginState();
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
