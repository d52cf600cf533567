#include "platform/ui/DriverConsole.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/ui/Button.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

class DriverConsoleTest : public testing::UiTest {
 protected:
  void SetUp() override {
    testing::UiTest::SetUp();
    auto go = std::make_shared<Button>(Rect{20, 140, 100, 44});
    go->setTitle("开始");
    go->tag = 12;
    go->addAction([this](Control&) { ++taps; }, kControlEventTouchUpInside);
    rootView()->addSubview(go);
  }

  int taps = 0;
  DriverConsole console{driver};
};

TEST_F(DriverConsoleTest, BlanksAroundACommandDoNotCount) {
  EXPECT_EQ(console.run("  tap 开始  "), "ok");
  EXPECT_EQ(console.run("\ttap #12\r"), "ok");
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(console.run(" advance 0.5 "), "ok");
  EXPECT_EQ(console.run("   "), "");
}

TEST_F(DriverConsoleTest, MissingOrUnusableArgumentsAnswerWithTheUsageLine) {
  struct Case {
    const char* line;
    const char* answer;
  };
  const Case cases[] = {
      {"tap", "error: tap <text|#tag|@name>"},
      {"tap   ", "error: tap <text|#tag|@name>"},
      {"type", "error: type <#tag|@name> <text>"},
      {"tab", "error: tab <index|title>"},
      {"alert", "error: alert <button>"},
      {"row 0", "error: row <section> <row>"},
      {"scroll 5", "error: scroll <dx> <dy>"},
      {"scroll nan 1", "error: scroll <dx> <dy>"},
      {"advance", "error: advance <seconds>"},
      {"advance -1", "error: advance <seconds>"},
      {"advance 1e300", "error: advance <seconds>"},
      {"advance inf", "error: advance <seconds>"},
      {"advance nan", "error: advance <seconds>"},
      {"advance 5s", "error: advance <seconds>"},
      {"advance 2592001", "error: advance <seconds>"},
  };
  for (const auto& c : cases) EXPECT_EQ(console.run(c.line), c.answer) << c.line;
  EXPECT_EQ(taps, 0);
}

TEST_F(DriverConsoleTest, HelpListsEveryCommandOnceAndEachIsKnown) {
  const std::string help = console.run("help");
  ASSERT_EQ(help.rfind("commands: ", 0), 0u) << help;
  std::set<std::string> names;
  for (const auto& usage : DriverConsole::usages()) {
    const std::string name = usage.substr(0, usage.find(' '));
    EXPECT_TRUE(names.insert(name).second) << name << " is listed twice";
    EXPECT_NE(help.find(usage), std::string::npos) << usage;
    EXPECT_EQ(console.run(name).find("unknown command"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace mirevo::ui
