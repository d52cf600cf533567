#include "ConsoleInput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ConsolePrinter.h"
#include "Prompt.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Utf8.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::testing {
namespace {

// A script piped to the prompt over a screen whose one button sends an
// order: the script's lines and the end of its input come in one read.
class ConsoleInputTest : public ui::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto submit = std::make_shared<ui::Button>(ui::Rect{20, 140, 100, 44});
    submit->setTitle("提交订单");
    submit->addAction([this](ui::Control&) { ++ordersSent; }, ui::kControlEventTouchUpInside);
    rootView()->addSubview(submit);
  }

  // Pipes `script` and its end to the prompt, all in one read, and runs the
  // loop until it stops; `beforeLine` is told the count of each line about
  // to run. The lines that ran.
  std::vector<std::string> pipeScript(const std::string& script,
                                      const std::function<void(size_t)>& beforeLine = {}) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    if (::write(ends[1], script.data(), script.size()) != static_cast<ssize_t>(script.size())) {
      throw std::runtime_error("write");
    }
    ::close(ends[1]);
    console::Prompt prompt(driver, printer);
    std::vector<std::string> ran;
    console::ConsoleInput::start(ends[0], [&](const std::string& line) {
      ran.push_back(line);
      if (beforeLine) beforeLine(ran.size());
      return prompt.run(line);
    });
    sys::RunLoop::main().run();
    // What the loop would still run after the stop carries out no line.
    sys::RunLoop::main().runUntilIdle();
    // The reader has read the end of the input before the first line ran.
    ::close(ends[0]);
    return ran;
  }

  std::ostringstream out;
  std::ostringstream log;
  std::shared_ptr<console::ConsolePrinter> printer =
      std::make_shared<console::ConsolePrinter>(out, log, false);
  int ordersSent = 0;
};

// Ctrl-C and SIGTERM ask the loop to stop from a thread of their own: the
// line running ends, and none of the lines still waiting is carried out.
TEST_F(ConsoleInputTest, AStopAskedForWhileALineRunsDropsTheLinesStillWaiting) {
  const auto ran = pipeScript("keyboard en-US\ntap 提交订单\ntap 提交订单\n", [](size_t line) {
    if (line == 1) std::thread([] { sys::RunLoop::main().stop(); }).join();
  });
  EXPECT_EQ(ran, std::vector<std::string>{"keyboard en-US"});
  EXPECT_EQ(ordersSent, 0);
  EXPECT_EQ(out.str().find("tap:"), std::string::npos) << ui::utf8::printable(out.str());
}

// Without a stop, a piped script runs to its end, and the end of the input
// stops the loop.
TEST_F(ConsoleInputTest, APipedScriptRunsEveryLineAndItsEndStopsTheLoop) {
  EXPECT_EQ(pipeScript("tap 提交订单\ntap 提交订单"), (std::vector<std::string>{"tap 提交订单", "tap 提交订单"}));
  EXPECT_EQ(ordersSent, 2);
}

// A script an editor saved with a byte-order mark runs from its first line;
// only the mark that starts the input goes, one inside a line is a character
// of it, which the answer shows escaped.
TEST_F(ConsoleInputTest, AByteOrderMarkThatStartsTheInputIsDropped) {
  EXPECT_EQ(pipeScript("\xEF\xBB\xBFtap 提交订单\n\xEF\xBB\xBFhelp\n"),
            (std::vector<std::string>{"tap 提交订单", "\xEF\xBB\xBFhelp"}));
  EXPECT_EQ(ordersSent, 1);
  EXPECT_NE(out.str().find("error: unknown command \\uFEFFhelp"), std::string::npos) << ui::utf8::printable(out.str());
}

// A mark alone, or the start of one cut by the input's end, is what was given.
TEST_F(ConsoleInputTest, AnInputShorterThanAByteOrderMarkIsKept) {
  EXPECT_EQ(pipeScript("\xEF\xBB\xBF"), std::vector<std::string>{});
  EXPECT_EQ(pipeScript("\xEF\xBB"), std::vector<std::string>{"\xEF\xBB"});
}

}  // namespace
}  // namespace mirevo::testing
