// A pushed message of any length is answered as a short one is: its alert
// stays on the screen with its button in reach, and the lines after it run.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/InProcessApplication.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::testing {
namespace {

TEST(LongAlert, APushOfThreeThousandCharactersIsAnsweredAndTheNextLinesRun) {
  InProcessApplication application{testDataDirectory() / "long-alert"};
  std::string message;
  while (message.size() < 3000) message += "arrived " + std::to_string(message.size()) + " ";
  message.resize(3000);
  const auto pushed = application.run(R"(push {"aps":{"alert":")" + message + R"("}})");
  EXPECT_NE(pushed.shown.find("alert: 消息推送: " + message + " [确认]"), std::string::npos) << pushed.shown;
  EXPECT_NE(application.run("dump").shown.find(message), std::string::npos) << "the dump shows the whole message";
  const auto scrolled = application.run("scroll 0 300");
  EXPECT_EQ(scrolled.shown.find("error"), std::string::npos) << "the message scrolls: " << scrolled.shown;
  const auto answered = application.run("alert 确认");
  EXPECT_EQ(answered.shown.find("error"), std::string::npos) << answered.shown;
  EXPECT_FALSE(application.driver().alert());
  const auto next = application.run("tab 1");
  EXPECT_EQ(next.shown.find("error"), std::string::npos) << next.shown;
}

}  // namespace
}  // namespace mirevo::testing
