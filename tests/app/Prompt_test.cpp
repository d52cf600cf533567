#include "Prompt.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "ConsolePrinter.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Utf8.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::testing {
namespace {

// A prompt with no application behind it, printing as into a pipe.
class PromptTest : public ::testing::Test {
 protected:
  std::ostringstream out;
  std::ostringstream log;
  std::shared_ptr<console::ConsolePrinter> printer =
      std::make_shared<console::ConsolePrinter>(out, log, false);
  ui::Driver driver;
};

// Past its limit the prompt says what keeps the application from rest, and
// takes the next line.
TEST_F(PromptTest, PastItsLimitSaysWhatStillRunsAndGoesOn) {
  console::Prompt prompt(driver, printer, 0.2);
  std::promise<void> release;
  auto queue = sys::DispatchQueue::serial("com.mirevo.test.stuck");
  queue->async([released = release.get_future().share()] { released.wait(); });
  EXPECT_TRUE(prompt.run("keyboard en-US"));
  EXPECT_EQ(out.str(), "ok\nstill waiting: 1 task (the queue com.mirevo.test.stuck)\n> ");

  release.set_value();
  queue->drain();
  out.str("");
  EXPECT_TRUE(prompt.run("keyboard en-US"));
  EXPECT_EQ(out.str(), "ok\n> ");
}

// The application's own commands answer as the screen's do: a bad argument
// gets the usage line.
TEST_F(PromptTest, ApplicationCommandsAnswerBadArgumentsWithTheirUsage) {
  console::Prompt prompt(driver, printer);
  const std::pair<const char*, const char*> lines[] = {
      {"peers now", "error: peers"},
      {"quit now", "error: quit"},
      {"help me", "error: help"},
      {"about now", "error: about"},
      {"web", "error: web <url> [cashier|agreement]"},
      {"web http://127.0.0.1:1/ pay", "error: web <url> [cashier|agreement]"},
      {"store 20x1", "error: store <storeId>"},
      {"login", "error: login: no tab is shown yet"},
  };
  for (const auto& [line, answer] : lines) {
    out.str("");
    EXPECT_TRUE(prompt.run(line));
    EXPECT_EQ(out.str(), std::string(answer) + "\n> ") << line;
  }
  EXPECT_FALSE(prompt.run(" quit "));
}

// What shows by itself while a line runs follows the line's answer, whether
// it came within the touch or a moment later: a piped script's transcript
// never depends on how fast a reply arrived.
class PromptOverAScreenTest : public ui::testing::UiTest {
 protected:
  std::ostringstream out;
  std::ostringstream log;
  std::shared_ptr<console::ConsolePrinter> printer =
      std::make_shared<console::ConsolePrinter>(out, log, false);
};

TEST_F(PromptOverAScreenTest, WhatShowsWhileALineRunsFollowsItsAnswer) {
  auto ask = std::make_shared<ui::Button>(ui::Rect{20, 140, 100, 44});
  ask->setTitle("删除");
  ask->addAction([](ui::Control&) { ui::AlertView::make("", "是否删除该商品", {}, "确定", {"取消"})->show(); },
                 ui::kControlEventTouchUpInside);
  rootView()->addSubview(ask);
  console::Prompt prompt(driver, printer);
  EXPECT_TRUE(prompt.run("tap 删除"));
  EXPECT_EQ(out.str(), "tap: Button \"删除\"\nok\nalert: 是否删除该商品 [确定|取消]\n> ");
}

// While the prompt lives, the application's log goes through its printer.
TEST_F(PromptTest, RoutesTheLogThroughThePrinterWhileItLives) {
  {
    console::Prompt prompt(driver, printer);
    prompt.start();
    std::thread([] { sys::Log::error("picture", "no such file"); }).join();
    EXPECT_EQ(log.str(), "[error] picture: no such file\n");
    EXPECT_TRUE(out.str().ends_with("> \n> ")) << ui::utf8::printable(out.str());
  }
  sys::Log::error("picture", "after the prompt");
  EXPECT_EQ(log.str(), "[error] picture: no such file\n");
}

}  // namespace
}  // namespace mirevo::testing
