/*
 * Exercises the feedback rules as plain functions, with table-driven cases: the send decision,
 * cutting text while editing, reading feedback and banner replies, and building the request
 * parameters. Each table loop tags a failing expectation with its case name, so one run reports
 * every failing row. Lengths are measured in UTF-16 code units through codec::utf16Units, not in
 * bytes. The last test covers MyHeadView's choice between the account name and the pin.
 */
#include "Classes/Login/FeedbackRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Classes/Login/MyHeadView.h"
#include "Common/codec/Utf8.h"

namespace mirevo::testing {
namespace {

namespace rules = feedback_rules;
using Kind = rules::SendDecision::Kind;

// Builds an input of `times` copies of `piece`; with "好" the byte length is three times the unit
// count, so limits are checked with units() and never with size().
std::string repeated(const std::string& piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Counts UTF-16 code units, the measure the rules use: "好" counts one, an emoji outside the basic
// plane counts two.
size_t units(const std::string& text) { return codec::utf16Units(text).size(); }

TEST(FeedbackRules, SendChecksDecideInOrder) {
  struct Case {
    const char* name;
    std::string text;
    bool loggedIn;
    Kind kind;
    std::string message;
  };
  // The rows fix the order of the checks: empty text and the placeholder come first, then length,
  // then login. So 501 units while logged out gets the length message, not AskForLogin, and 499
  // "好" plus one emoji is 501 units and too long.
  const Case cases[] = {
      {"empty, even logged out", "", false, Kind::ShowMessage, "请输入反馈!"},
      {"the untouched invitation", rules::kPlaceholder, false, Kind::ShowMessage, "请输入您的反馈~~"},
      {"500 units go", repeated("好", 500), true, Kind::Send, ""},
      {"501 units are too many, even logged out", repeated("好", 501), false, Kind::ShowMessage, "请输入的内容过长~"},
      {"an emoji counts two", repeated("好", 499) + "😀", true, Kind::ShowMessage, "请输入的内容过长~"},
      {"logged out", "配送很快", false, Kind::AskForLogin, ""},
      {"logged in", "配送很快", true, Kind::Send, ""},
  };
  for (const auto& c : cases) {
    const auto decision = rules::sendDecision(c.text, c.loggedIn);
    EXPECT_EQ(decision.kind, c.kind) << c.name;
    EXPECT_EQ(decision.message, c.message) << c.name;
  }
}

TEST(FeedbackRules, EditingCutsAt299UnitsWithoutSplittingAPair) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<size_t> cutUnits;
  };
  // An emoji after 298 'a' takes units 299 and 300; cutting at 299 would split its surrogate pair,
  // so it is dropped whole and 298 remain. After 297 'a' the emoji ends at unit 299 and is kept.
  const Case cases[] = {
      {"299 stay", repeated("a", 299), std::nullopt},
      {"300 lose one", repeated("a", 300), 299},
      {"a pasted 1000 keep 299", repeated("吐", 1000), 299},
      {"an emoji across 299 and 300 goes whole", repeated("a", 298) + "😀" + "b", 298},
      {"an emoji ending at 299 stays", repeated("a", 297) + "😀" + "b", 299},
  };
  for (const auto& c : cases) {
    const auto cut = rules::editingCut(c.text);
    // std::nullopt means the text needs no cut; a cut is produced only when the text runs past 299
    // units.
    ASSERT_EQ(cut.has_value(), c.cutUnits.has_value()) << c.name;
    if (!cut) continue;
    EXPECT_EQ(units(*cut), *c.cutUnits) << c.name;
    // The cut must be a byte prefix of the input and valid UTF-8, so no multibyte sequence is left
    // half-copied.
    EXPECT_TRUE(c.text.starts_with(*cut)) << c.name;
    EXPECT_TRUE(codec::isValidUtf8(*cut)) << c.name;
  }
}

TEST(FeedbackRules, FeedbackRepliesEndInAnAlertAMessageOrAFailure) {
  using Outcome = rules::FeedbackOutcome::Kind;
  struct Case {
    const char* name;
    std::optional<Json> reply;
    Outcome kind;
    std::optional<std::string> text;
  };
  // The code is compared as the string "0" or "-1": a numeric -1 is a refusal without text, and a
  // null msg gives no text. A reply that is not a dictionary, or no reply at all, ends in Failure.
  const Case cases[] = {
      {"received", Json{{"code", "0"}}, Outcome::ClosingAlert, rules::kReceived},
      {"unreadable text closes like success", Json{{"code", "-1"}, {"msg", "x"}}, Outcome::ClosingAlert,
       rules::kUnrecognised},
      {"another code shows its message", Json{{"code", "3"}, {"msg", "太频繁"}}, Outcome::RefusalMessage, "太频繁"},
      {"a number -1 is not the text", Json{{"code", -1}}, Outcome::RefusalMessage, std::nullopt},
      {"no message", Json{{"code", "1"}, {"msg", nullptr}}, Outcome::RefusalMessage, std::nullopt},
      {"no dictionary", Json::array({1}), Outcome::Failure, rules::kSendFailed},
      {"no reply", std::nullopt, Outcome::Failure, rules::kSendFailed},
  };
  for (const auto& c : cases) {
    // No reply is passed to the rule as a null pointer.
    const auto outcome = rules::feedbackOutcome(c.reply ? &*c.reply : nullptr);
    EXPECT_EQ(outcome.kind, c.kind) << c.name;
    EXPECT_EQ(outcome.text, c.text) << c.name;
  }
}

TEST(FeedbackRules, FeedbackCarriesTheAccountsPinAsContact) {
  // The pin given first is sent as contact and the text as content; the whole serialised form is
  // compared.
  EXPECT_EQ(rules::feedbackParams("mrv_user01", "好").dump(), R"({"contact":"mrv_user01","content":"好"})");
}

TEST(FeedbackRules, BannerResultReadsAsText) {
  struct Case {
    const char* name;
    std::optional<Json> reply;
    std::optional<std::string> text;
  };
  // Only the string code "0" yields text: numbers print as text, while null, missing, object and
  // list results give "". Any other code, a numeric 0, a non-dictionary or no reply gives
  // std::nullopt.
  const Case cases[] = {
      {"text", Json{{"code", "0"}, {"result", "吐槽有奖"}}, "吐槽有奖"},
      {"number", Json{{"code", "0"}, {"result", 12}}, "12"},
      {"fraction", Json{{"code", "0"}, {"result", 2.5}}, "2.5"},
      {"null", Json{{"code", "0"}, {"result", nullptr}}, ""},
      {"missing", Json{{"code", "0"}}, ""},
      {"object", Json{{"code", "0"}, {"result", {{"a", 1}}}}, ""},
      {"list", Json{{"code", "0"}, {"result", {1, 2}}}, ""},
      {"another code keeps the row", Json{{"code", "1"}, {"result", "x"}}, std::nullopt},
      {"numeric code 0 is not the text", Json{{"code", 0}, {"result", "x"}}, std::nullopt},
      {"no dictionary", Json("0"), std::nullopt},
      {"no reply", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rules::bannerText(c.reply ? &*c.reply : nullptr), c.text) << c.name;
  }
}

TEST(MineHeader, ShowsTheNameOrElseThePin) {
  // An empty name falls back to the pin.
  EXPECT_EQ(MyHeadView::shownName("xiaoming", "mrv_1"), "xiaoming");
  EXPECT_EQ(MyHeadView::shownName("", "mrv_1"), "mrv_1");
}

}  // namespace
}  // namespace mirevo::testing
