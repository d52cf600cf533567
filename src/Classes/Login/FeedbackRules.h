#pragma once

#include <optional>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// The rules of the feedback screen and of the Mine tab's feedback banner,
// apart from their views: the editing cut, the checks before sending, and
// the readers of the two replies. Lengths count UTF-16 units, as the
// platform's texts do.
namespace feedback_rules {

// What the text area shows while it is not being edited.
inline constexpr const char* kPlaceholder = "请输入您的反馈意见";
inline constexpr const char* kTooLongWhileEditing = "您输入的字数过多（0~300）";
inline constexpr const char* kReceived = "您的意见我们已经收到，非常感谢";
inline constexpr const char* kUnrecognised = "无法识别您输入的内容";
inline constexpr const char* kSendFailed = "提交失败";

// The banner types: the Mine tab's feedback row and the feedback screen.
inline constexpr const char* kMineBannerType = "10";
inline constexpr const char* kFeedbackBannerType = "11";

// A text of 300 units or more, cut to its first 299 without splitting a
// surrogate pair (so 298 when the 299th unit opens one); none when the text
// is shorter.
std::optional<std::string> editingCut(const std::string& text);

// What sending a text does, decided in this order: an empty text, the
// untouched invitation and a text of 501 units or more each show their
// message; a logged-out user gets the login overlay; else the text goes out.
struct SendDecision {
  enum class Kind { ShowMessage, AskForLogin, Send };
  Kind kind;
  std::string message;
};
SendDecision sendDecision(const std::string& text, bool loggedIn);

// The feedback request's parameters, in the order the gateway reads them.
Json feedbackParams(const std::string& pin, const std::string& content);

// How a feedback reply ends: an alert that closes the screen (code "0", or
// "-1" for a text the operator cannot read), the reply's message (another
// code; none when it brings no text), or "提交失败" (no reply, or one that is
// no dictionary).
struct FeedbackOutcome {
  enum class Kind { ClosingAlert, RefusalMessage, Failure };
  Kind kind;
  std::optional<std::string> text;
};
FeedbackOutcome feedbackOutcome(const Json* reply);

// The banner text an accepted reply brings: its "result" as text (a number
// in decimal), empty when missing, null, an object or a list. None for no
// reply, a reply that is no dictionary or one with another code: the row
// keeps what it showed.
std::optional<std::string> bannerText(const Json* reply);

}  // namespace feedback_rules
}  // namespace mirevo
