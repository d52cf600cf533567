#include "platform/ui/DriverConsole.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/sys/Location.h"
#include "platform/sys/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MapView.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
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

TEST_F(DriverConsoleTest, PictureTapsCountTheVisibleViewsShowingThePicture) {
  int plus = 0;
  for (int i = 0; i < 2; ++i) {
    auto button = std::make_shared<Button>(Rect{20, 200.0 + 60 * i, 30, 30});
    button->setImage(Image::named("plus.png"));
    button->addAction([&plus, i](Control&) { plus += i + 1; }, kControlEventTouchUpInside);
    rootView()->addSubview(button);
  }
  EXPECT_EQ(console.run("tap %plus 1"), "ok");
  EXPECT_EQ(plus, 2);
  EXPECT_EQ(console.run("tap %plus.png"), "ok");
  EXPECT_EQ(plus, 3);
  EXPECT_EQ(console.run("tap %plus 2"), "error: nothing visible matches %plus 2");
  EXPECT_EQ(console.run("item 0 0"), "error: no grid is visible");
}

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
      {"tap", "error: tap <text|#tag|@name|%image [n]>"},
      {"tap   ", "error: tap <text|#tag|@name|%image [n]>"},
      {"item 0", "error: item <section> <item>"},
      {"drag %fenlei 5", "error: drag <text|#tag|@name|%image> <dx> <dy>"},
      {"drag x y z", "error: drag <text|#tag|@name|%image> <dx> <dy>"},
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

// Two columns of three rows each; spins are recorded.
TEST_F(DriverConsoleTest, LocateAndNetworkSetTheDevicesConditions) {
  DriverConsole console(driver);
  EXPECT_EQ(console.run("locate 39.9041,116.4707"), "ok");
  ASSERT_TRUE(sys::LocationSource::shared().currentFix());
  EXPECT_DOUBLE_EQ(sys::LocationSource::shared().currentFix()->coordinate.latitude, 39.9041);
  EXPECT_EQ(console.run("locate fail"), "ok");
  EXPECT_TRUE(sys::LocationSource::shared().current().error);
  EXPECT_EQ(console.run("locate clear"), "ok");
  EXPECT_FALSE(sys::LocationSource::shared().current().error);
  for (const char* wrong : {"locate", "locate 39.9", "locate 91,10", "locate x,y", "network", "network lte"}) {
    EXPECT_EQ(console.run(wrong).rfind("error: ", 0), 0u) << wrong;
  }
  EXPECT_EQ(console.run("network cell"), "ok");
  EXPECT_EQ(sys::NetworkConditions::shared().status(), sys::NetworkStatus::ReachableViaWWAN);
  EXPECT_EQ(console.run("network off"), "ok");
  EXPECT_EQ(sys::NetworkConditions::shared().status(), sys::NetworkStatus::NotReachable);
}

class Wheels : public PickerViewDataSource, public PickerViewDelegate {
 public:
  int numberOfComponentsInPickerView(PickerView&) override { return 2; }
  int numberOfRowsInComponent(PickerView&, int) override { return 3; }
  void didSelectRow(PickerView&, int row, int component) override {
    spins.emplace_back(component, row);
  }
  std::vector<std::pair<int, int>> spins;
};

class Rows : public TableViewDataSource {
 public:
  int numberOfRowsInSection(TableView&, int) override { return 2; }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath) override {
    return std::make_shared<TableViewCell>();
  }
};

class Regions : public MapViewDelegate {
 public:
  void regionDidChangeAnimated(MapView&, bool) override { ++changes; }
  int changes = 0;
};

class InputConsoleTest : public testing::UiTest {
 protected:
  DriverConsole console{driver};
};

TEST_F(InputConsoleTest, PickSpinsAColumnOfTheVisiblePicker) {
  auto wheels = std::make_shared<Wheels>();
  auto picker = std::make_shared<PickerView>(Rect{0, 300, 320, 216});
  picker->dataSource = wheels;
  picker->delegate = wheels;
  rootView()->addSubview(picker);
  EXPECT_EQ(console.run("pick 1 2"), "ok");
  EXPECT_EQ(picker->selectedRowInComponent(1), 2);
  EXPECT_EQ(wheels->spins, (std::vector<std::pair<int, int>>{{1, 2}}));
  EXPECT_EQ(console.run("pick 0 9"), "error: picker: no row 9 in column 0");
  EXPECT_EQ(console.run("pick 0"), "error: pick <column> <row>");
}

TEST_F(InputConsoleTest, SwipeOpensTheDeleteButtonOfARow) {
  auto rows = std::make_shared<Rows>();
  int committed = 0;
  rows->commitEditingStyle = [&](TableView&, TableViewCellEditingStyle, IndexPath) { ++committed; };
  auto table = std::make_shared<TableView>(Rect{0, 64, 320, 300});
  table->dataSource = rows;
  rootView()->addSubview(table);
  EXPECT_EQ(console.run("swipe 0 1"), "ok");
  EXPECT_EQ(table->swipedRow(), (IndexPath{0, 1}));
  EXPECT_EQ(console.run("tap Delete"), "ok");
  EXPECT_EQ(committed, 1);
  EXPECT_EQ(console.run("swipe x"), "error: swipe <section> <row>");
}

TEST_F(InputConsoleTest, PanDragsTheMapAndReportsTheNewRegion) {
  auto regions = std::make_shared<Regions>();
  auto map = std::make_shared<MapView>(Rect{0, 0, 320, 480});
  map->delegate = regions;
  map->setRegion({{39.9, 116.4}, {0.025, 0.025}}, false);
  rootView()->addSubview(map);
  driver.settle();
  regions->changes = 0;
  EXPECT_EQ(console.run("pan -64 0"), "ok");
  EXPECT_GT(map->centerCoordinate().longitude, 116.4);
  EXPECT_EQ(regions->changes, 1);
  EXPECT_EQ(console.run("pan 5"), "error: pan <dx> <dy>");
}

TEST_F(InputConsoleTest, ComposeAndKeyboardPlayAnInputMethod) {
  auto field = std::make_shared<TextField>(Rect{20, 100, 200, 30});
  field->tag = 4;
  rootView()->addSubview(field);
  EXPECT_EQ(console.run("keyboard emoji"), "ok");
  EXPECT_EQ(Keyboard::shared().inputLanguage, "emoji");
  EXPECT_EQ(console.run("keyboard zh-Hans"), "ok");
  EXPECT_EQ(console.run("compose #4 guo\u2006mao"), "ok");
  EXPECT_EQ(field->text(), "guo\u2006mao");
  EXPECT_TRUE(field->markedTextRange());
  EXPECT_EQ(console.run("keyboard"), "error: keyboard <zh-Hans|en-US|emoji>");
  EXPECT_EQ(console.run("compose #9 x"), "error: nothing visible matches #9");
}

}  // namespace
}  // namespace mirevo::ui
