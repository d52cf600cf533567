// Walks typed at the prompt, in this process on the virtual clock against the
// sample world's loopback peers: each line runs once the application has come
// to rest after the one before, so a script runs the same whether its lines
// come at once or with time between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace mirevo::testing
