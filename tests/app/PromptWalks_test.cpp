// Walks typed at the prompt, in this process on the virtual clock against the
// sample world's loopback peers: each line runs once the application has come
// to rest after the one before, so a script runs the same whether its lines
// come at once or with time between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/DriverConsole.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ViewDumper.h"
#include "tests/app/InProcessApplication.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::testing {
namespace {

using Transcript = std::vector<Step>;

constexpr const char* kPause = "advance 3";

// The script run once, on a fresh world; with `paced`, a pause after every
// line, as a person typing slowly leaves one.
Transcript walk(const std::vector<std::string>& lines, bool paced) {
  InProcessApplication application(testDataDirectory() / (paced ? "paced" : "piped"));
  Transcript transcript;
  for (const auto& line : lines) {
    transcript.push_back(application.run(line));
    if (paced) transcript.push_back(application.run(kPause));
  }
  return transcript;
}

std::string joined(const Transcript& transcript) {
  std::string text;
  for (const auto& step : transcript) text += step.shown;
  return text;
}

struct WalkCase {
  const char* name;
  std::vector<std::string> lines;
  // What the last line's answer shows once the walk got where it should.
  std::vector<std::string> arrivedAt;
  // What the transcript shows on the way, in order.
  std::vector<std::string> onTheWay;
};

void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }

class PromptWalks : public ::testing::TestWithParam<WalkCase> {};

TEST_P(PromptWalks, RunTheSamePipedAsTypedSlowly) {
  const auto& c = GetParam();
  const Transcript piped = walk(c.lines, false);
  Transcript paced = walk(c.lines, true);
  std::erase_if(paced, [](const Step& step) { return step.line == kPause; });
  EXPECT_EQ(piped, paced);

  ASSERT_EQ(piped.size(), c.lines.size());
  for (const auto& step : piped) {
    EXPECT_EQ(step.shown.find("error"), std::string::npos) << joined(piped);
    EXPECT_EQ(step.shown.find("still waiting"), std::string::npos) << joined(piped);
  }
  const std::string all = joined(piped);
  size_t at = 0;
  for (const auto& text : c.onTheWay) {
    at = all.find(text, at);
    ASSERT_NE(at, std::string::npos) << text << " is missing, or out of order:\n" << all;
    at += text.size();
  }
  for (const auto& text : c.arrivedAt) {
    EXPECT_NE(piped.back().shown.find(text), std::string::npos) << text << "\n" << all;
  }
}

// Signs in through the login overlay in front, by the sample phone and code.
std::vector<std::string> signingIn() {
  return {"type #5666 13912345678", "tap 获取验证码", "type #5667 246810", "tap 确认"};
}

std::vector<std::string> operator+(std::vector<std::string> first,
                                   const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, PromptWalks,
    ::testing::Values(WalkCase{"SignInWithACodeCorrected",
                               {"tab 2", "tap @登录", "type #5666 13912345678", "tap 获取验证码",
                                "type #5667 000000", "tap 确认", "clear #5667", "type #5667 246810",
                                "tap 确认", "dump"},
                               {"<MyInfoVC>", "\"13912345678\"", "退出登录"},
                               {"toast: 验证码输入有误", "toast: 登录成功"}},
                      WalkCase{"StoreToProductToThreeAdds",
                               std::vector<std::string>{"login"} + signingIn() +
                                   std::vector<std::string>{
                                       "store 2001", "tap 新鲜水果", "item 0 1", "tap 加入购物车",
                                       "tap 加入购物车", "tap 加入购物车", "dump"},
                               {"<WareInfoBVC>", "共3件商品"},
                               {"toast: 登录成功", "tap: Button \"加入购物车\"",
                                "tap: Button \"加入购物车\"", "tap: Button \"加入购物车\""}},
                      WalkCase{"TakeawayFinderToAMenu",
                               {"tap %cate", "row 0 0", "row 0 0", "dump"},
                               {"<TakeOrderVC>", "川味小馆", "宫保鸡丁", "去结算"},
                               {"tap: Button %cate", "select row: TakewayHomeCell",
                                "select row: TakewayHomeCell"}},
                      WalkCase{"OrdersTabToAnOrdersDetail",
                               std::vector<std::string>{"tab 1"} + signingIn() +
                                   std::vector<std::string>{"row 0 0", "dump"},
                               {"<MyOrderDetailVC>", "订单详情", "订单号码:"},
                               {"toast: 登录成功", "select row: MyOrderCell"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The views that take a tap themselves (controls, views with a tap
// recogniser) and that a finger can reach.
std::vector<std::shared_ptr<ui::View>> touchableViews(const ui::Driver& driver) {
  return driver.reachable([](const ui::View& v) {
    if (dynamic_cast<const ui::Control*>(&v)) return true;
    return std::any_of(v.gestureRecognizers().begin(), v.gestureRecognizers().end(), [](const auto& recognizer) {
      return recognizer->enabled && !dynamic_cast<const ui::PanGestureRecognizer*>(recognizer.get());
    });
  });
}

// The handles a line of the dump prints, as `tap` takes them: its text, its
// "@name", its "%picture" and its tag ("#3").
std::vector<std::string> handlesPrinted(const std::string& line) {
  std::vector<std::string> handles;
  size_t at = line.find(") ");
  if (at == std::string::npos) return handles;
  at += 2;
  if (at < line.size() && line[at] == '"') {
    std::string text;
    for (++at; at < line.size() && line[at] != '"'; ++at) {
      if (line[at] == '\\' && at + 1 < line.size()) ++at;
      text += line[at];
    }
    handles.push_back(text);
    at += 2;
  }
  while (at < line.size() && (line[at] == '@' || line[at] == '%')) {
    size_t end = line.size();
    for (const char* next : {" @", " %", " [", " <"}) end = std::min(end, line.find(next, at + 1));
    handles.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  if (const auto state = line.find(" [", at > 0 ? at - 1 : 0); state != std::string::npos) {
    for (const char* opening : {" [tag=", ", tag="}) {
      if (const auto found = line.find(opening, state); found != std::string::npos) {
        const auto from = found + std::string_view(opening).size();
        handles.push_back("#" + line.substr(from, line.find_first_of(",]", from) - from));
        break;
      }
    }
  }
  return handles;
}

// Whether `tap` with one of the handles (with the count that tells views
// showing the same text or picture apart) aims at `view`.
bool tapReaches(const ui::Driver& driver, const std::vector<std::string>& handles, const ui::View& view) {
  for (const auto& handle : handles) {
    const bool counted = handle[0] != '@' && handle[0] != '#';
    for (int n = 0; n < 100; ++n) {
      const auto named = ui::DriverConsole::named(driver, n == 0 ? handle : handle + " " + std::to_string(n));
      if (named.get() == &view) return true;
      if (!named || !counted) break;
    }
  }
  return false;
}

// Every view a person can tap on the screen shows, on its line of the dump,
// a handle that `tap` takes to that same view.
void expectEveryTouchableLineNamesItsView(const ui::Driver& driver, const std::string& screen) {
  const std::string dump = driver.dump();
  size_t named = 0;
  for (const auto& view : touchableViews(driver)) {
    if (ui::ViewDumper::handle(*view).empty()) continue;
    ++named;
    const std::string line = ui::ViewDumper::describe(*view);
    EXPECT_NE(dump.find(line), std::string::npos) << screen << ": " << line;
    const auto handles = handlesPrinted(line);
    EXPECT_FALSE(handles.empty()) << screen << ": " << line << " prints no handle of "
                                  << ui::ViewDumper::handle(*view);
    EXPECT_TRUE(handles.empty() || tapReaches(driver, handles, *view)) << screen << ": " << line;
  }
  EXPECT_GT(named, 0u) << screen << ":\n" << dump;
}

TEST(PromptDumps, EveryTouchableViewShowsAHandleThatTapTakesToIt) {
  InProcessApplication application(testDataDirectory() / "dumps", {.tutorialSeen = false, .minuteOfDay = std::nullopt});
  const auto walk = [&](const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
      const Step step = application.run(line);
      ASSERT_EQ(step.shown.find("error"), std::string::npos) << step.line << " → " << step.shown;
    }
  };
  walk({"scroll 320 0", "scroll 320 0"});
  expectEveryTouchableLineNamesItsView(application.driver(), "the tutorial's last page");
  walk({"tap @learn_start", "tab 2"});
  expectEveryTouchableLineNamesItsView(application.driver(), "the Mine tab");
  walk({"tap @登录"});
  expectEveryTouchableLineNamesItsView(application.driver(), "the login overlay");
  walk(signingIn());
  expectEveryTouchableLineNamesItsView(application.driver(), "the Mine tab, signed in");
  walk({"row 0 0"});
  expectEveryTouchableLineNamesItsView(application.driver(), "the address book");
  walk({"back", "store 2001", "tap 新鲜水果", "item 0 1", "tap 加入购物车", "tap %ShopCarLeftCorner"});
  expectEveryTouchableLineNamesItsView(application.driver(), "the cart");
}

}  // namespace
}  // namespace mirevo::testing
