/*
 * Holds the feedback screen's decisions apart from any view. Lengths are measured in UTF-16 units
 * through the codec, a send is checked in a fixed order, and each reply is sorted by
 * login_rules::replyState before its fields are read.
 */
#include "Classes/Login/FeedbackRules.h"

#include "Classes/Login/LoginView/LoginRules.h"
#include "Common/CommonUtilityTable.h"
#include "Common/codec/Utf8.h"

namespace mirevo::feedback_rules {
namespace {

constexpr size_t kEditingLimit = 300;
// One below the limit, so a text already cut falls under editingCut's threshold and is not cut
// again; for example, 305 units become at most 299.
constexpr size_t kEditingCut = 299;
constexpr size_t kSendingLimit = 500;

size_t unitsOf(const std::string& text) { return codec::utf16Units(text).size(); }

}  // namespace

std::optional<std::string> editingCut(const std::string& text) {
  if (unitsOf(text) < kEditingLimit) return std::nullopt;
  return codec::prefixOfUtf16Units(text, kEditingCut);
}

SendDecision sendDecision(const std::string& text, bool loggedIn) {
  using Kind = SendDecision::Kind;
  if (text.empty()) return {Kind::ShowMessage, "请输入反馈!"};
  if (text == kPlaceholder) return {Kind::ShowMessage, "请输入您的反馈~~"};
  // Only strictly more than 500 units is refused, so a text of exactly 500 still goes on.
  if (unitsOf(text) > kSendingLimit) return {Kind::ShowMessage, "请输入的内容过长~"};
  if (!loggedIn) return {Kind::AskForLogin, ""};
  return {Kind::Send, ""};
}

Json feedbackParams(const std::string& pin, const std::string& content) {
  Json params = Json::object();
  params["contact"] = pin;
  params["content"] = content;
  return params;
}

FeedbackOutcome feedbackOutcome(const Json* reply) {
  using Kind = FeedbackOutcome::Kind;
  switch (login_rules::replyState(reply)) {
    case login_rules::ReplyState::None:
      return {Kind::Failure, kSendFailed};
    case login_rules::ReplyState::Accepted:
      return {Kind::ClosingAlert, kReceived};
    case login_rules::ReplyState::Refused:
      break;
  }
  // Reached only for a Refused reply, so the reply exists here; the code is compared as the text
  // "-1", so a numeric -1 does not match and falls through to the message.
  if (valueForKey(*reply, "code") == Json("-1")) return {Kind::ClosingAlert, kUnrecognised};
  const Json& msg = valueForKey(*reply, "msg");
  if (!commonUtilityTable.isNonEmptyString(msg)) return {Kind::RefusalMessage, std::nullopt};
  return {Kind::RefusalMessage, msg.get<std::string>()};
}

std::optional<std::string> bannerText(const Json* reply) {
  if (login_rules::replyState(reply) != login_rules::ReplyState::Accepted) return std::nullopt;
  return login_rules::resultText(*reply).value_or("");
}

}  // namespace mirevo::feedback_rules
