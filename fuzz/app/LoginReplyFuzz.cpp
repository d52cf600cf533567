// Whatever JSON a sign-in, binding, agreement or profile reply brings: the
// user model reads it without fault and only in the fields' own kinds, and
// the login overlay's readers give a pin only with text, an agreement page
// only for a web address, and a refusal message always.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Classes/Login/LoginView/LoginRules.h"
#include "Classes/Login/UserModel.h"
#include "Common/codec/Utf8.h"
#include "platform/sys/Json.h"

namespace {

using namespace mirevo;

void checkModel(const Json& reply) {
  const auto model = QZModel::modelWithDic<UserModel>(reply);
  const Json* sns = reply.is_object() && reply.contains("userInfoSns") ? &reply["userInfoSns"] : nullptr;
  if (!(sns && sns->is_object()) && (model->pin || model->nickName || model->userID || model->imgUrl)) std::abort();
  if (model->labels && !model->labels->is_array()) std::abort();
  UserModel merged;
  merged.userName = "kept";
  merged.updateByNoEmptyWithUser(*model);
  if (!merged.userName) std::abort();
  merged.updateWithModel(*model);
}

void checkReaders(const Json& reply) {
  if (const auto pin = login_rules::signedInPin(reply); pin && pin->empty()) std::abort();
  if (const auto address = login_rules::agreementAddress(reply)) {
    const std::string_view text(*address);
    const auto separator = text.find("://");
    if (separator != 4 && separator != 5) std::abort();
  }
  if (login_rules::bindRefusalMessage(reply).empty()) std::abort();
  (void)login_rules::resultText(reply);
  if (login_rules::replyState(&reply) == login_rules::ReplyState::Accepted && !reply.is_object()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Json reply = Json::parse(text.begin(), text.end(), nullptr, false);
  if (reply.is_discarded()) return 0;
  checkModel(reply);
  checkReaders(reply);
  return 0;
}
