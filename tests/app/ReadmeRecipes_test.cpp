// The README's recipes, read from README.md itself and run as a new user runs
// them: each from a first start (`rm -rf build/run-data && make run <<'EOF'`),
// its lines piped to the prompt, here in this process on the virtual clock
// against fresh sample peers. A recipe that stops (an error answer, "still
// waiting", a screen that never shows) fails its case, so the README never
// tells a user a road that no longer runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sys/TimeZone.h"
#include "tests/app/InProcessApplication.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::testing {
namespace {

// How every recipe opens: a first start, the lines that follow on its input.
constexpr const char* kOpening = "rm -rf build/run-data && make run <<'EOF'";
constexpr const char* kEnd = "EOF";
// The info string of a recipe's fenced block names it: "```sh recipe=<name>".
constexpr const char* kFence = "```";
constexpr const char* kNameKey = "recipe=";

// The restaurants keep their windows (10:30 to 14:00, 17:00 to 21:00) and the
// flower shop its delivery slots in the device's zone: every recipe starts at
// the same time of its day, before the first window opens, as the README says.
constexpr int kStartMinute = 9 * 60 + 30;

struct Recipe {
  std::string name;
  std::string opening;
  std::vector<std::string> lines;
  bool closed = false;
};

std::vector<Recipe> readmeRecipes() {
  std::ifstream file(MIREVO_README_PATH);
  std::vector<Recipe> recipes;
  std::string line;
  bool inFence = false;
  Recipe* recipe = nullptr;
  while (std::getline(file, line)) {
    if (line.starts_with(kFence)) {
      inFence = !inFence;
      recipe = nullptr;
      const auto key = line.find(kNameKey);
      if (inFence && key != std::string::npos) {
        recipes.push_back({line.substr(key + std::string(kNameKey).size()), "", {}, false});
        recipe = &recipes.back();
      }
      continue;
    }
    if (!recipe || recipe->closed) continue;
    if (recipe->opening.empty()) {
      recipe->opening = line;
    } else if (line == kEnd) {
      recipe->closed = true;
    } else {
      recipe->lines.push_back(line);
    }
  }
  return recipes;
}

// What a recipe must show: texts of the transcript in this order, and texts
// of its last line's answer (mostly a closing `dump`); "<today>" stands for
// the device's day ("yyyy-MM-dd"), on which an order placed on the way is
// listed.
struct RecipeCase {
  const char* name;
  std::vector<std::string> onTheWay;
  std::vector<std::string> arrivedAt;
};

void PrintTo(const RecipeCase& c, std::ostream* out) { *out << c.name; }

const std::vector<RecipeCase>& recipeCases();

class ReadmeRecipe : public ::testing::TestWithParam<RecipeCase> {};

TEST_P(ReadmeRecipe, RunsAsWritten) {
  const auto& c = GetParam();
  const auto recipes = readmeRecipes();
  const auto found = std::find_if(recipes.begin(), recipes.end(), [&](const Recipe& r) { return r.name == c.name; });
  ASSERT_NE(found, recipes.end()) << "README.md has no recipe " << c.name;
  const Recipe& recipe = *found;
  EXPECT_EQ(recipe.opening, kOpening) << c.name;
  ASSERT_TRUE(recipe.closed) << c.name << " has no closing " << kEnd;
  ASSERT_FALSE(recipe.lines.empty());

  InProcessApplication application(testDataDirectory() / "recipe",
                                   Start{.tutorialSeen = false, .minuteOfDay = kStartMinute});
  std::vector<Step> steps;
  for (const auto& line : recipe.lines) {
    steps.push_back(application.run(line));
    const auto& step = steps.back();
    ASSERT_FALSE(isErrorAnswer(step.shown)) << "stops at \"" << line << "\":\n" << transcriptOf(steps)
                                            << "log:\n" << application.log();
    ASSERT_EQ(step.shown.find("still waiting"), std::string::npos)
        << "stops at \"" << line << "\":\n" << transcriptOf(steps);
  }
  const std::string all = transcriptOf(steps);
  const auto expected = [](std::string text) {
    static const std::string kToday = "<today>";
    if (const auto at = text.find(kToday); at != std::string::npos) {
      text.replace(at, kToday.size(), sys::dayText(sys::wallSeconds(), sys::TimeZone::device()));
    }
    return text;
  };
  size_t at = 0;
  for (const auto& wanted : c.onTheWay) {
    const std::string text = expected(wanted);
    at = all.find(text, at);
    ASSERT_NE(at, std::string::npos) << text << " is missing, or out of order:\n" << all;
    at += text.size();
  }
  for (const auto& wanted : c.arrivedAt) {
    const std::string text = expected(wanted);
    EXPECT_NE(steps.back().shown.find(text), std::string::npos) << text << " is not in the end:\n" << all;
  }
}

// A recipe added to the README gets a case here, and a case whose recipe
// was dropped goes with it.
TEST(ReadmeRecipes, EveryRecipeHasACaseAndEveryCaseARecipe) {
  std::set<std::string> written;
  for (const auto& recipe : readmeRecipes()) {
    EXPECT_TRUE(written.insert(recipe.name).second) << recipe.name << " is written twice";
  }
  std::set<std::string> cased;
  for (const auto& c : recipeCases()) cased.insert(c.name);
  EXPECT_EQ(written, cased);
}

const std::vector<RecipeCase>& recipeCases() {
  static const std::vector<RecipeCase> cases = {
      {"SignIn", {"toast: 验证码输入有误", "toast: 登录成功"}, {"<MyInfoVC>", "\"13912345678\"", "退出登录"}},
      {"Supermarket",
       {"tap: Button \"按价格\"", "tap: Button %fenlei", "toast: 登录成功", "tap: Button \"去购物车\"",
        "alert: 是否删除该商品 [确定|取消]"},
       {"<ShoppingCarVC>", "购物清单", "\"烟台苹果 5斤装\"", "已选1件商品"}},
      {"ProductPage",
       {"toast: 登录成功", "tap: GoodsListViewCell", "tap: Button \"加入购物车\""},
       {"<ShoppingCarVC>", "\"烟台苹果 5斤装\"", "已选1件商品"}},
      {"Checkout",
       {"toast: 登录成功", "tap: Button \"保存\"", "alert: 优惠码使用成功 [确定]", "tap: Button \"提交订单\""},
       {"您的订单已提交成功!"}},
      {"Orders",
       {"toast: 登录成功", "rows=14", "alert: 取消订单: 确定取消订单吗", "toast: 取消成功", "tap: Button \"去支付\""},
       {"<MyOrderListVC>", "订单状态: 已取消"}},
      {"Takeaway",
       {"tap: Button \"川湘菜\"", "toast: 登录成功", "tap: Button \"去结算\"", "toast: 提交订单成功",
        "alert: 联系客服取消订单 [400-6065500|取消]"},
       {"open: tel://400-6065500"}},
      {"Flowers",
       {"toast: 登录成功", "alert: 优惠码使用成功 [确定]", "tap: Button \"提交订单\"", "tap: Button \"去支付\""},
       {"<MyOrderListVC>", "下单时间:<today>", "\"鲜花\""}},
      {"FlowerCategories", {"tap: Button %fenlei"}, {"<FlowerListViewController>", "\"红玫瑰 11枝\""}},
      {"OlderConfirmation",
       {"login: signed in with the maker account", "已使用1张Kiro券", "tap: Button \"提交订单\""},
       {"<MyOrderListVC>", "下单时间:<today>"}},
      {"FreshStore", {"tap: GoodsTypeCell", "tap: Button %search"}, {"\"苹果\" [placeholder=\"店铺内搜索\"]", "红富士苹果 1kg"}},
      {"StorePicker", {"tap: StoreListCell", "tap: Button \"取消\""}, {"<HomePageViewController>"}},
      {"StorePage",
       {"\"东北大米 5kg\"", "\"五常大米 10kg\"", "Ovra超市 (Ovra超市国贸店)"},
       {"open: telprompt:010-65051234"}},
      {"Search",
       {"rows=12", "\"苹果味苏打水 6瓶\"", "select row: ResultCell", "select row: SearchCell", "暂无搜索历史"},
       {"tap: Button \"取消\""}},
      {"EarlyHomes", {"tap: Button \"详情页\"", "tap: Button \"门店列\""}, {"<TakeWayHomeVC>", "\"国贸商城\""}},
      {"ConsoleScreens",
       {"<MineAboutViewController>", "Mirevo 为你而来", "tap: TabBarButton \"Mirevo\"",
        "<FoodsSettlementViewController>"},
       {"绑定手机号", "placeholder=\"输入手机号\""}},
  };
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmeRecipe, ::testing::ValuesIn(recipeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mirevo::testing
