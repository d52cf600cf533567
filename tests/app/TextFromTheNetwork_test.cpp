// Whatever a peer sends reaches the terminal only escaped: a text holding an
// escape sequence, a bell, an eight-bit control or a direction override
// neither drives the terminal nor reorders what it shows, whichever road it
// takes to the console.
#include <gtest/gtest.h>

#include <string>

#include "platform/sys/Log.h"
#include "platform/ui/Utf8.h"
#include "tests/app/InProcessApplication.h"
#include "tests/gateway/LoopbackServer.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::testing {
namespace {

// ESC [2J (clear the screen), BEL, U+009B (the eight-bit CSI) and U+202E
// (right-to-left override).
const std::string kHostile = "\x1B[2J\x07" "bell\xC2\x9B" "31m\xE2\x80\xAE" "evil";
const std::string kEscaped = "\\x1B[2J\\x07bell\\u009B31m\\u202Eevil";

// A failure prints what was shown escaped, so that the raw controls it
// reports never reach the log that holds the failure.
void expectNothingDrivesTheTerminal(const std::string& shown, const std::string& what) {
  EXPECT_NE(shown.find(kEscaped), std::string::npos)
      << what << " did not show the text at all:\n" << ui::utf8::printable(shown);
  for (const std::string raw : {"\x1B", "\x07", "\xC2\x9B", "\xE2\x80\xAE"}) {
    EXPECT_EQ(shown.find(raw), std::string::npos) << what << ": " << ui::utf8::printable(shown);
  }
}

class TextFromTheNetwork : public ::testing::Test {
 protected:
  void TearDown() override { LoopbackServer::setReplyFilter({}); }
  InProcessApplication application{testDataDirectory() / "hostile"};
};

TEST_F(TextFromTheNetwork, APushAlertIsPrintedEscaped) {
  const auto step =
      application.run(R"(push {"aps":{"alert":"\u001b[2J\u0007bell\u009b31m\u202eevil"}})");
  EXPECT_NE(step.shown.find("alert: "), std::string::npos) << ui::utf8::printable(step.shown);
  expectNothingDrivesTheTerminal(step.shown, "the push alert");
}

TEST_F(TextFromTheNetwork, AServersMessageInAPassingMessageIsPrintedEscaped) {
  LoopbackServer::setReplyFilter([](const RecordedRequest& request, const std::function<Reply()>& answer) {
    if (request.queryValue("functionId") != "zone/getStore") return answer();
    return Reply::json(Json{{"code", "3"}, {"msg", kHostile}}.dump());
  });
  const auto step = application.run("store 2001");
  EXPECT_NE(step.shown.find("toast: "), std::string::npos) << ui::utf8::printable(step.shown);
  expectNothingDrivesTheTerminal(step.shown, "the passing message");
}

TEST_F(TextFromTheNetwork, AWebPagesTitleInTheDumpIsPrintedEscaped) {
  const std::string page = application.peers().pictures.addPage("/hostile.html", kHostile, "正文");
  ASSERT_EQ(application.run("web " + page).shown.find("error"), std::string::npos);
  expectNothingDrivesTheTerminal(application.run("dump").shown, "the page's title");
}

TEST_F(TextFromTheNetwork, ALogLineIsPrintedEscaped) {
  sys::Log::error("net", "reply: " + kHostile);
  expectNothingDrivesTheTerminal(application.log(), "the log line");
}

}  // namespace
}  // namespace mirevo::testing
