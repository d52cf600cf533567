/*
 * Drives the UI through DriverConsole::run, one command line at a time, and checks the reply,
 * either "ok" or an "error: " line. It also checks what each command did to views, delegates and
 * device state. Each test builds its views under rootView(), or on the window for overlays and
 * alerts, settles the driver where layout matters, and then runs commands. Small delegate classes
 * record each callback, so a test can tell whether a command reached its target. The three
 * fixtures differ in what they place first: a tagged button that counts taps, nothing, or a menu
 * of two scroll views with a touch reporter.
 */
#include "platform/ui/DriverConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/sys/Location.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/DatePicker.h"
#include "platform/sys/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MapView.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Utf8.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

// Every test of this fixture starts with the button 开始, tag 12, at (20, 140). A touch-up-inside on
// it adds one to taps, so a test can end by checking taps to show that no refused command fell
// through to a tap.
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
  // The first button adds 1 and the second adds 2, so plus shows which one a tap reached and how
  // often.
  int plus = 0;
  for (int i = 0; i < 2; ++i) {
    auto button = std::make_shared<Button>(Rect{20, 200.0 + 60 * i, 30, 30});
    button->setImage(Image::named("plus.png"));
    button->addAction([&plus, i](Control&) { plus += i + 1; }, kControlEventTouchUpInside);
    rootView()->addSubview(button);
  }
  // The index after a picture counts from zero in screen order, so 1 is the button at y 260, which
  // adds 2.
  EXPECT_EQ(console.run("tap %plus 1"), "ok");
  EXPECT_EQ(plus, 2);
  // The picture may be named with its extension; with no index the first button, at y 200, is
  // tapped and plus becomes 3.
  EXPECT_EQ(console.run("tap %plus.png"), "ok");
  EXPECT_EQ(plus, 3);
  // Only two buttons show the picture, so index 2 matches nothing.
  EXPECT_EQ(console.run("tap %plus 2"), "error: nothing visible matches %plus 2");
  EXPECT_EQ(console.run("item 0 0"), "error: no grid is visible");
}

TEST_F(DriverConsoleTest, BlanksAroundACommandDoNotCount) {
  // Spaces, a tab and a carriage return around the command are dropped, so both lines tap the
  // button, once by title and once by tag.
  EXPECT_EQ(console.run("  tap 开始  "), "ok");
  EXPECT_EQ(console.run("\ttap #12\r"), "ok");
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(console.run(" advance 0.5 "), "ok");
  // A line of blanks alone is no command and answers with an empty string rather than an error.
  EXPECT_EQ(console.run("   "), "");
}

TEST_F(DriverConsoleTest, MissingOrUnusableArgumentsAnswerWithTheUsageLine) {
  struct Case {
    const char* line;
    const char* answer;
  };
  // Too few words, or words that do not parse as the numbers asked for (nan, inf, a trailing unit,
  // a negative or too large a time), each answer with that command's usage line.
  const Case cases[] = {
      {"tap", "error: tap <text [n]|#tag|@name|%image [n]>"},
      {"tap   ", "error: tap <text [n]|#tag|@name|%image [n]>"},
      {"item 0", "error: item <section> <item>"},
      {"drag %fenlei 5", "error: drag <text|#tag|@name|%image> <dx> <dy>"},
      {"drag x y z", "error: drag <text|#tag|@name|%image> <dx> <dy>"},
      {"type", "error: type <#tag|@name> <text>"},
      {"tab", "error: tab <index|title>"},
      {"alert", "error: alert <button>"},
      {"row 0", "error: row <section> <row>"},
      {"scroll 5", "error: scroll [<text|#tag|@name|%image>] <dx> <dy>"},
      {"scroll nan 1", "error: scroll [<text|#tag|@name|%image>] <dx> <dy>"},
      {"advance", "error: advance <seconds>"},
      {"advance -1", "error: advance <seconds>"},
      {"advance 1e300", "error: advance <seconds>"},
      {"advance inf", "error: advance <seconds>"},
      {"advance nan", "error: advance <seconds>"},
      {"advance 5s", "error: advance <seconds>"},
      {"advance 2592001", "error: advance <seconds>"},
  };
  for (const auto& c : cases) EXPECT_EQ(console.run(c.line), c.answer) << c.line;
  // No failed command may reach the button.
  EXPECT_EQ(taps, 0);
}

// Every number is read whole, within its range, and never ends the
// application; a command given words it does not take says how it is used.
TEST_F(DriverConsoleTest, BadArgumentsOfEveryCommandAnswerWithTheUsageLine) {
  // Shared by every tap case below, whichever part of the target is at fault.
  const std::string tap = "error: tap <text [n]|#tag|@name|%image [n]>";
  struct Case {
    std::string line;
    std::string answer;
  };
  // Integers past what the console reads (99999999999, or 4294967296 = 2^32), a tag that is not a
  // number, negative indexes, exponents where a whole number is wanted, distances such as 1e9 or
  // 1e400 (which overflows a double), a word too many, or a name outside the listed choices all
  // fall back to the usage line.
  const Case cases[] = {
      {"tab 99999999999999999999999", "error: tab <index|title>"},
      {"tap #99999999999", tap},
      {"tap #开始", tap},
      {"tap %plus 99999999999999999999", tap},
      {"tap %plus x", tap},
      {"tap %plus 1 2", tap},
      {"row 0 99999999999", "error: row <section> <row>"},
      {"row -1 0", "error: row <section> <row>"},
      {"row 0 1 2", "error: row <section> <row>"},
      {"item 4294967296 0", "error: item <section> <item>"},
      {"swipe 1e3 0", "error: swipe <section> <row>"},
      {"pick 0 -1", "error: pick <column> <row>"},
      {"scroll 0 1e9", "error: scroll [<text|#tag|@name|%image>] <dx> <dy>"},
      {"scroll 0 1e400", "error: scroll [<text|#tag|@name|%image>] <dx> <dy>"},
      {"drag #12 1e9 0", "error: drag <text|#tag|@name|%image> <dx> <dy>"},
      {"pan 0 -1e9", "error: pan <dx> <dy>"},
      {"keyboard fr", "error: keyboard <zh-Hans|en-US|emoji>"},
      {"clear", "error: clear <#tag|@name>"},
      {"clear #12 #13", "error: clear <#tag|@name>"},
      {"token 0g", "error: token <hex>"},
      {"locate 39.9,1e999", "error: locate <position|fail|clear>"},
      {"dump now", "error: dump"},
      {"back now", "error: back"},
      {std::string(200, 'x'), "error: unknown command " + std::string(80, 'x') + "… (try help)"},
  };
  for (const auto& c : cases) EXPECT_EQ(console.run(c.line), c.answer) << c.line;
  std::string wide;
  for (int i = 0; i < 100; ++i) wide += "错";
  // Each 错 is three bytes of UTF-8, so the 80-character cut keeps 240 bytes and never splits a
  // character.
  EXPECT_EQ(console.run(wide), "error: unknown command " + wide.substr(0, 80 * 3) + "… (try help)");
  EXPECT_EQ(taps, 0);
  // A refused keyboard command leaves the input language as it was.
  EXPECT_NE(Keyboard::shared().inputLanguage, "fr");
}

// Whatever is typed comes back printable and short: control bytes, escape
// sequences and bytes that are not UTF-8 come back escaped and a long
// argument is cut, so an answer never drives the terminal it is printed on.
TEST_F(DriverConsoleTest, EchoedInputComesBackEscapedAndCut) {
  // Inputs that could drive a terminal if echoed raw, plus one far longer than any echo.
  const std::string typed[] = {
      "\x1b[2J\x1b]0;title\x07",  // clears the screen, sets the window's title
      "ding\x07",
      "\xff\xfe\xc0\x9b[31m",  // not UTF-8 (an overlong escape among them)
      "\xc2\x9b" "31m",        // the one-character escape of eight-bit terminals
      "\x7f\x01\x1f",
      std::string(50000, 'x'),
  };
  // Each template puts the input where some command echoes it: as the command name, a tap target
  // with and without an index, a picture name, a field, a drag or scroll target, a link or a tab.
  const std::string lines[] = {"%s", "tap %s", "tap %s 1", "tap %%%s", "type %s 1", "clear %s", "compose %s x",
                               "drag %s 1 1", "scroll %s 0 1", "link %s", "tab %s"};
  for (const auto& input : typed) {
    for (std::string line : lines) {
      // Each input goes in place of the template's %s.
      line.replace(line.find("%s"), 2, input);
      // "tap %%%s" becomes "tap %%" plus the input; dropping one % leaves "tap %" plus the input,
      // which is the picture form of tap.
      if (const auto percent = line.find("%%"); percent != std::string::npos) line.erase(percent, 1);
      const std::string answer = console.run(line);
      // Only the first 200 bytes, printed through PrintToString, go into a failure message, so a
      // failing answer is not itself printed raw.
      const std::string shown = ::testing::PrintToString(answer.substr(0, 200));
      EXPECT_TRUE(answer.starts_with("error: ")) << shown;
      // Staying under 600 bytes even for the 50000-byte input shows that the echo is cut.
      EXPECT_LT(answer.size(), 600u) << shown;
      // No byte below 0x20 and no DEL may appear, and the next check keeps out U+009B in its
      // two-byte UTF-8 form.
      EXPECT_TRUE(std::none_of(answer.begin(), answer.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
          << shown;
      EXPECT_EQ(answer.find("\xc2\x9b"), std::string::npos) << shown;
    }
  }
  EXPECT_EQ(taps, 0);
  // Control bytes come back as \x and two uppercase hex digits, while the printable ASCII between
  // them stays as it is.
  EXPECT_EQ(console.run("tap \x1b[2J\x07"), "error: nothing visible matches \\x1B[2J\\x07");
  EXPECT_EQ(console.run("\xff\xc2\x9b"), "error: unknown command \\xFF\\u009B (try help)");
  // A lone 0xE9 with no continuation byte is escaped, and the well-formed é after it is kept.
  EXPECT_EQ(console.run("tap \xe9t\xc3\xa9"), "error: nothing visible matches \\xE9té");
  // An over-long argument is cut to 80 characters and marked with an ellipsis.
  EXPECT_EQ(console.run("tap " + std::string(50000, 'x')),
            "error: nothing visible matches " + std::string(80, 'x') + "…");
  std::string wide;
  for (int i = 0; i < 100; ++i) wide += "错";
  // The same character-counted cut applies inside a quoted link name.
  EXPECT_EQ(console.run("link " + wide),
            "error: link: no visible web page has a link \"" + wide.substr(0, 80 * 3) + "…\"");
  AlertView::make("", "是否删除该商品", {}, "确定", {"取消"})->show();
  // A button name echoed in quotes is escaped the same way.
  EXPECT_EQ(console.run("alert \x1b[2J"), "error: alert: no button \"\\x1B[2J\"");
}

// A person reads the dump top to bottom, then left to right, and counts in
// the same order; a control known by its picture shows it.
TEST_F(DriverConsoleTest, DumpAndCountsGoTopToBottomThenLeftToRight) {
  // Tags in the order the buttons were pressed.
  std::vector<int> pressed;
  struct Spot {
    double x, y;
    int tag;
    bool picture;
  };
  // Added from the bottom up, as a table lays out the cells it reuses.
  const Spot spots[] = {{120, 400, 23, true}, {20, 400, 13, false}, {290, 300, 22, true},
                        {200, 300, 12, false}, {120, 300, 21, true}, {20, 300, 11, false}};
  // Buttons are added bottom row first and right to left, so screen order differs from subview
  // order and the dump must sort them.
  for (const auto& spot : spots) {
    // Picture buttons are 30 wide and titled ones 80, as the dump lines below show.
    auto button = std::make_shared<Button>(Rect{spot.x, spot.y, spot.picture ? 30.0 : 80.0, 30});
    if (spot.picture) {
      button->setImage(Image::named("plus.png"));
    } else {
      button->setTitle("去看看");
    }
    button->tag = spot.tag;
    button->addAction([&pressed, tag = spot.tag](Control&) { pressed.push_back(tag); }, kControlEventTouchUpInside);
    rootView()->addSubview(button);
  }
  const std::string dump = console.run("dump");
  std::vector<size_t> lines;
  // The expected dump lines in screen order. A picture button shows as %plus, and its line is
  // matched without the closing bracket, so whatever follows the tag is left open.
  for (const char* line : {"Button (20, 300, 80, 30) \"去看看\" [tag=11]", "Button (120, 300, 30, 30) %plus [tag=21",
                           "Button (200, 300, 80, 30) \"去看看\" [tag=12]", "Button (290, 300, 30, 30) %plus [tag=22",
                           "Button (20, 400, 80, 30) \"去看看\" [tag=13]", "Button (120, 400, 30, 30) %plus [tag=23"}) {
    lines.push_back(dump.find(line));
    EXPECT_NE(lines.back(), std::string::npos) << line << " in\n" << dump;
  }
  // Positions found in the dump must rise in the order listed: y 300 before y 400, and within a
  // row x from left to right.
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end())) << dump;
  // Indexes follow the same order: 去看看 0, 1 and 2 are tags 11 at (20, 300), 12 at (200, 300) and
  // 13 at (20, 400); %plus 0, 1 and 2 are 21, 22 and 23.
  for (const char* line : {"tap 去看看", "tap 去看看 1", "tap 去看看 2", "tap %plus", "tap %plus 1", "tap %plus.png 2"}) {
    EXPECT_EQ(console.run(line), "ok") << line;
  }
  EXPECT_EQ(pressed, (std::vector<int>{11, 12, 13, 21, 22, 23}));
  // Only three buttons carry the title, so index 3 matches nothing.
  EXPECT_EQ(console.run("tap 去看看 3"), "error: nothing visible matches 去看看 3");
}

TEST_F(DriverConsoleTest, ATouchSaysWhichViewTookIt) {
  std::vector<std::string> reports;
  // The reporter gets one line per touch, naming the class, title and tag of the view that took
  // it.
  driver.setTouchReporter([&](const std::string& line) { reports.push_back(line); });
  EXPECT_EQ(console.run("tap 开始"), "ok");
  EXPECT_EQ(reports, (std::vector<std::string>{"tap: Button \"开始\" #12"}));
}

TEST_F(DriverConsoleTest, NavigationBehindAnAlertIsRefused) {
  AlertView::make("", "是否删除该商品", {}, "确定", {"取消"})->show();
  // Behind the alert, tab answers with the plain line, while tap names itself in the reply.
  EXPECT_EQ(console.run("tab 1"), "error: an alert is in front");
  EXPECT_EQ(console.run("tap 开始"), "error: tap: an alert is in front");
  EXPECT_EQ(taps, 0);
}

TEST_F(DriverConsoleTest, HelpListsEveryCommandOnceAndEachIsKnown) {
  const std::string help = console.run("help");
  // An rfind from position 0 checks that help begins with its heading.
  ASSERT_EQ(help.rfind("commands, one a line:\n", 0), 0u) << help;
  std::set<std::string> names;
  // A usage's first word is its command name. Each name must be listed once and appear in help,
  // and when run bare it must be answered as a known command, even if only with its usage line.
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
  // A position is latitude and longitude joined by a comma; the fix read back carries the latitude
  // given.
  EXPECT_EQ(console.run("locate 39.9041,116.4707"), "ok");
  ASSERT_TRUE(sys::LocationSource::shared().currentFix());
  EXPECT_DOUBLE_EQ(sys::LocationSource::shared().currentFix()->coordinate.latitude, 39.9041);
  // fail sets an error on the current location, and clear removes it.
  EXPECT_EQ(console.run("locate fail"), "ok");
  EXPECT_TRUE(sys::LocationSource::shared().current().error);
  EXPECT_EQ(console.run("locate clear"), "ok");
  EXPECT_FALSE(sys::LocationSource::shared().current().error);
  // Each of these is refused: no argument, a single number, a latitude of 91 (past the ±90 a
  // latitude can take), words in place of numbers, no network state, or a state the console does
  // not name.
  for (const char* wrong : {"locate", "locate 39.9", "locate 91,10", "locate x,y", "network", "network lte"}) {
    EXPECT_EQ(console.run(wrong).rfind("error: ", 0), 0u) << wrong;
  }
  // cell reports reachable through WWAN, and off reports not reachable.
  EXPECT_EQ(console.run("network cell"), "ok");
  EXPECT_EQ(sys::NetworkConditions::shared().status(), sys::NetworkStatus::ReachableViaWWAN);
  EXPECT_EQ(console.run("network off"), "ok");
  EXPECT_EQ(sys::NetworkConditions::shared().status(), sys::NetworkStatus::NotReachable);
}

// Two wheels of three rows; every row selected is written down as (component, row).
class Wheels : public PickerViewDataSource, public PickerViewDelegate {
 public:
  int numberOfComponentsInPickerView(PickerView&) override { return 2; }
  int numberOfRowsInComponent(PickerView&, int) override { return 3; }
  void didSelectRow(PickerView&, int row, int component) override {
    spins.emplace_back(component, row);
  }
  std::vector<std::pair<int, int>> spins;
};

// Two rows in every section, each a fresh cell.
class Rows : public TableViewDataSource {
 public:
  int numberOfRowsInSection(TableView&, int) override { return 2; }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath) override {
    return std::make_shared<TableViewCell>();
  }
};

// Counts how often the map reports that its region changed.
class Regions : public MapViewDelegate {
 public:
  void regionDidChangeAnimated(MapView&, bool) override { ++changes; }
  int changes = 0;
};

// Starts with nothing on screen; each test places what its commands need.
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
  // pick takes the column, then the row: column 1 comes to rest on row 2, and the delegate hears
  // of it once.
  EXPECT_EQ(console.run("pick 1 2"), "ok");
  EXPECT_EQ(picker->selectedRowInComponent(1), 2);
  EXPECT_EQ(wheels->spins, (std::vector<std::pair<int, int>>{{1, 2}}));
  // Each column has rows 0 to 2, so row 9 is refused, and the reply names the row and column.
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
  // swipe opens the row's delete button; tapping that button by its title commits the edit once.
  EXPECT_EQ(console.run("swipe 0 1"), "ok");
  EXPECT_EQ(table->swipedRow(), (IndexPath{0, 1}));
  EXPECT_EQ(console.run("tap 删除"), "ok");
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
  // Setting the region and settling may already report changes; clearing the count here leaves
  // only the pan's.
  regions->changes = 0;
  // Dragging 64 points left must push the centre's longitude above 116.4 and end with exactly one
  // region change.
  EXPECT_EQ(console.run("pan -64 0"), "ok");
  EXPECT_GT(map->centerCoordinate().longitude, 116.4);
  EXPECT_EQ(regions->changes, 1);
  EXPECT_EQ(console.run("pan 5"), "error: pan <dx> <dy>");
}

// Records the rows or items picked.
class PickedRows : public Rows, public TableViewDelegate {
 public:
  // Adds the table delegate to Rows and keeps each selected index path in order.
  void didSelectRowAtIndexPath(TableView&, IndexPath ip) override { picked.push_back(ip); }
  std::vector<IndexPath> picked;
};

// Four tiles in every section, made from the cells registered as "tile"; each item selected is
// written down.
class Tiles : public CollectionViewDataSource, public CollectionViewDelegate {
 public:
  int numberOfItemsInSection(CollectionView&, int) override { return 4; }
  std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& grid, IndexPath ip) override {
    return grid.dequeueReusableCell("tile", ip);
  }
  void didSelectItemAtIndexPath(CollectionView&, IndexPath ip) override { picked.push_back(ip); }
  std::vector<IndexPath> picked;
};

// A list of two rows and a grid of four tiles on `parent`, each writing down
// what is picked.
struct ListAndGrid {
  std::shared_ptr<TableView> table;
  std::shared_ptr<PickedRows> rows = std::make_shared<PickedRows>();
  std::shared_ptr<CollectionView> grid;
  std::shared_ptr<Tiles> tiles = std::make_shared<Tiles>();

  // Builds the table in list and the grid in tiled with items sized tile, and adds both to parent,
  // table first. The struct's shared_ptr fields hold the data sources and delegates for the test
  // to read.
  ListAndGrid(View& parent, Rect list, Rect tiled, Size tile) {
    rows->commitEditingStyle = [](TableView&, TableViewCellEditingStyle, IndexPath) {};
    table = std::make_shared<TableView>(list);
    table->dataSource = rows;
    table->setDelegate(rows);
    parent.addSubview(table);
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->itemSize = tile;
    grid = std::make_shared<CollectionView>(tiled, layout);
    grid->registerCellClass("tile", [] { return std::make_shared<CollectionViewCell>(); });
    grid->dataSource = tiles;
    grid->setDelegate(tiles);
    parent.addSubview(grid);
  }
};

TEST_F(InputConsoleTest, RowActsOnTheFrontmostTableTheUserSees) {
  // Builds a table under parent and returns it with its rows, which record picks.
  const auto table = [&](const std::shared_ptr<View>& parent, Rect frame) {
    auto rows = std::make_shared<PickedRows>();
    rows->commitEditingStyle = [](TableView&, TableViewCellEditingStyle, IndexPath) {};
    auto t = std::make_shared<TableView>(frame);
    t->dataSource = rows;
    t->setDelegate(rows);
    parent->addSubview(t);
    return std::pair{t, rows};
  };
  // A menu's categories beside its dishes, and a chooser laid over both.
  auto [menu, menuRows] = table(rootView(), {0, 64, 80, 504});
  auto [dishes, dishRows] = table(rootView(), {80, 64, 240, 504});
  // A plain screen-sized view added last, so the table inside it is frontmost over the other two.
  auto chooser = std::make_shared<View>(Rect{0, 0, 320, 568});
  rootView()->addSubview(chooser);
  auto [places, placeRows] = table(chooser, {0, 300, 320, 200});
  // row and swipe act on the chooser's table, not on the two behind it.
  EXPECT_EQ(console.run("row 0 1"), "ok");
  EXPECT_EQ(placeRows->picked, (std::vector<IndexPath>{{0, 1}}));
  EXPECT_EQ(console.run("swipe 0 0"), "ok");
  EXPECT_EQ(places->swipedRow(), (IndexPath{0, 0}));
  // With the chooser gone, the two tables sit side by side at the same height, and the one at x 0
  // is chosen.
  chooser->removeFromSuperview();
  // Side by side, the one further left.
  EXPECT_EQ(console.run("row 0 0"), "ok");
  EXPECT_EQ(menuRows->picked, (std::vector<IndexPath>{{0, 0}}));
  EXPECT_TRUE(dishRows->picked.empty());
}

TEST_F(InputConsoleTest, ItemActsOnTheFrontmostGridTheUserSees) {
  const auto grid = [&](const std::shared_ptr<View>& parent, Rect frame) {
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->itemSize = {145, 100};
    auto tiles = std::make_shared<Tiles>();
    auto g = std::make_shared<CollectionView>(frame, layout);
    g->registerCellClass("tile", [] { return std::make_shared<CollectionViewCell>(); });
    g->dataSource = tiles;
    g->setDelegate(tiles);
    parent->addSubview(g);
    return tiles;
  };
  // One grid lies directly under the root, and one lies inside a screen-sized panel added after
  // it, so the panel's grid is in front.
  auto behind = grid(rootView(), {0, 64, 320, 504});
  auto panel = std::make_shared<View>(Rect{0, 0, 320, 568});
  rootView()->addSubview(panel);
  auto front = grid(panel, {0, 200, 320, 300});
  EXPECT_EQ(console.run("item 0 1"), "ok");
  EXPECT_EQ(front->picked, (std::vector<IndexPath>{{0, 1}}));
  EXPECT_TRUE(behind->picked.empty());
}

// A list, a grid and a button under the loading look: whatever a command
// aims at, the touch lands on the look, and the answer says so.
TEST_F(InputConsoleTest, EveryTouchingCommandUnderALoadingLookSaysTheLookTookTheTouch) {
  // The list fills the left half and the grid the right, with tiles 70 by 100.
  const ListAndGrid lists(*rootView(), {0, 64, 160, 300}, {160, 64, 160, 300}, {70, 100});
  const auto& [table, rows, grid, tiles] = lists;
  int presses = 0;
  auto confirm = std::make_shared<Button>(Rect{110, 400, 100, 44});
  confirm->setTitle("确认");
  confirm->addAction([&](Control&) { ++presses; }, kControlEventTouchUpInside);
  rootView()->addSubview(confirm);
  // The overlay goes on the window, above everything under the root view, from y 64 down 504
  // points.
  auto look = std::make_shared<ProgressOverlay>(Rect{0, 64, 320, 504});
  window->addSubview(look);
  look->show(false);
  std::vector<std::string> reports;
  driver.setTouchReporter([&](const std::string& line) { reports.push_back(line); });

  // Each reply names the command's own action (select row, drag, tap or scroll), the overlay, and
  // the view the command aimed at.
  const std::string landed = ": the touch landed on the loading look (ProgressOverlay) over ";
  struct Case {
    const char* line;
    std::string answer;
  };
  // Row 1 of 44-point rows starts at 64 + 44 = 108. The grid is 160 wide, so item 1's tile lies at
  // its right edge, 160 + 160 − 70 = 250. swipe reports itself as a drag.
  const Case cases[] = {
      {"tap 确认", "error: tap" + landed + "Button \"确认\""},
      {"drag 确认 0 100", "error: drag" + landed + "Button \"确认\""},
      {"row 0 1", "error: select row" + landed + "TableViewCell (0, 108, 160, 44)"},
      {"swipe 0 1", "error: drag" + landed + "TableViewCell (0, 108, 160, 44)"},
      {"item 0 1", "error: tap" + landed + "CollectionViewCell (250, 64, 70, 100)"},
      {"scroll 0 100", "error: scroll" + landed + "TableView (0, 64, 160, 300)"},
  };
  for (const auto& c : cases) EXPECT_EQ(console.run(c.line), c.answer) << c.line;
  // The touches stopped at the overlay: no press, selection, swipe or scroll got through.
  EXPECT_EQ(presses, 0);
  EXPECT_TRUE(rows->picked.empty());
  EXPECT_FALSE(table->swipedRow());
  EXPECT_TRUE(tiles->picked.empty());
  EXPECT_EQ(table->contentOffset(), (Point{0, 0}));
  // The reporter heard of none of these touches.
  EXPECT_TRUE(reports.empty()) << reports.front();
}

// A form with a field being edited, a list, a grid, wheels, a date picker,
// a map and a scroll view, and an alert in front of it all: whatever a
// command aims at behind the alert, it says the alert is in front and
// changes nothing, as a finger would; the alert's own field still types.
TEST_F(InputConsoleTest, EveryCommandThatActsBehindAnAlertSaysTheAlertIsInFront) {
  auto field = std::make_shared<TextField>(Rect{20, 20, 200, 30});
  field->tag = 4;
  rootView()->addSubview(field);
  int presses = 0;
  auto confirm = std::make_shared<Button>(Rect{230, 20, 80, 30});
  confirm->setTitle("确认");
  confirm->addAction([&](Control&) { ++presses; }, kControlEventTouchUpInside);
  rootView()->addSubview(confirm);
  const ListAndGrid lists(*rootView(), {0, 60, 160, 140}, {160, 60, 160, 140}, {70, 60});
  const auto& [table, rows, grid, tiles] = lists;
  auto wheels = std::make_shared<Wheels>();
  auto picker = std::make_shared<PickerView>(Rect{0, 200, 160, 162});
  picker->dataSource = wheels;
  picker->delegate = wheels;
  rootView()->addSubview(picker);
  auto clock = std::make_shared<DatePicker>(Rect{160, 200, 160, 162});
  clock->datePickerMode = DatePickerMode::Time;
  rootView()->addSubview(clock);
  auto regions = std::make_shared<Regions>();
  auto map = std::make_shared<MapView>(Rect{0, 370, 320, 100});
  map->delegate = regions;
  rootView()->addSubview(map);
  auto pages = std::make_shared<ScrollView>(Rect{0, 470, 320, 98});
  pages->setContentSize({320, 600});
  pages->tag = 9;
  rootView()->addSubview(pages);
  // The field is typed into before the alert shows, so it is the field being edited; its text must
  // still read 139 at the end.
  ASSERT_EQ(console.run("type #4 139"), "ok");
  driver.settle();
  // The clock's time and the map's count are taken after settling, so the later checks measure
  // only what commands behind the alert could change.
  const auto time = clock->date();
  regions->changes = 0;

  AlertView::make("", "是否删除该商品", {}, "确定", {"取消"})->show();
  const std::string inFront = "error: an alert is in front";
  struct Case {
    const char* line;
    std::string answer;
  };
  // Only tap and drag name themselves in the reply; every other command that acts behind the alert
  // answers with the plain line.
  const Case cases[] = {
      {"tap 确认", "error: tap: an alert is in front"},
      {"drag 确认 0 10", "error: drag: an alert is in front"},
      {"type #4 1234", inFront},
      {"compose #4 guo", inFront},
      {"clear #4", inFront},
      {"return", inFront},
      {"row 0 1", inFront},
      {"swipe 0 1", inFront},
      {"item 0 1", inFront},
      {"pick 1 2", inFront},
      {"date 12:00", inFront},
      {"pan -64 0", inFront},
      {"scroll 0 100", inFront},
      {"scroll #9 0 100", inFront},
      {"back", inFront},
      {"link 确认支付", inFront},
  };
  for (const auto& c : cases) EXPECT_EQ(console.run(c.line), c.answer) << c.line;
  EXPECT_EQ(field->text(), "139");
  EXPECT_EQ(presses, 0);
  EXPECT_TRUE(rows->picked.empty());
  EXPECT_FALSE(table->swipedRow());
  EXPECT_TRUE(tiles->picked.empty());
  EXPECT_TRUE(wheels->spins.empty());
  EXPECT_EQ(clock->date(), time);
  EXPECT_EQ(regions->changes, 0);
  EXPECT_EQ(pages->contentOffset(), (Point{0, 0}));

  // The alert's own field is in front: it takes what is typed.
  auto ask = AlertView::make("", "优惠码", {}, "取消", {"使用"});
  // With plain text input the alert has a field, reached through textFieldAtIndex(0) and tagged 7
  // so that type can aim at it.
  ask->setAlertViewStyle(AlertViewStyle::PlainTextInput);
  ask->show();
  ask->textFieldAtIndex(0)->tag = 7;
  EXPECT_EQ(console.run("type #7 MRV10"), "ok");
  EXPECT_EQ(ask->textFieldAtIndex(0)->text(), "MRV10");
  // The newer alert is answered first, by its button 使用. The first alert's 确定 then leaves nothing
  // in front, and row reaches the table again.
  EXPECT_EQ(console.run("alert 使用"), "ok");
  EXPECT_EQ(console.run("alert 确定"), "ok");
  EXPECT_EQ(console.run("row 0 1"), "ok");
  EXPECT_EQ(rows->picked, (std::vector<IndexPath>{{0, 1}}));
}

TEST_F(InputConsoleTest, AScrollEndsOnceThePageHasTurned) {
  auto pages = std::make_shared<ScrollView>(Rect{0, 100, 320, 200});
  pages->setContentSize({960, 200});
  // Three pages of 320 points in a frame 320 wide.
  pages->pagingEnabled = true;
  rootView()->addSubview(pages);
  // The 200-point scroll settles on the next page, at 320, and the command answers only once the
  // view has stopped decelerating.
  EXPECT_EQ(console.run("scroll 200 0"), "ok");
  EXPECT_FALSE(pages->isDecelerating());
  EXPECT_EQ(pages->contentOffset(), (Point{320, 0}));
  // A full page more lands on the third page, at 640.
  EXPECT_EQ(console.run("scroll 320 0"), "ok");
  EXPECT_EQ(pages->contentOffset(), (Point{640, 0}));
}

// A menu: a short list of categories that can only bounce, beside a long
// list of dishes, each list named for the console.
class MenuScrollTest : public testing::UiTest {
 protected:
  // The categories hold 300 points of content in a 504-point frame and can only bounce, while the
  // dishes hold 3000 and can move. Each list has one titled button, and every touch is reported.
  void SetUp() override {
    UiTest::SetUp();
    categories = std::make_shared<ScrollView>(Rect{0, 64, 80, 504});
    categories->setContentSize({80, 300});
    categories->alwaysBounceVertical = true;
    rootView()->addSubview(categories);
    dishes = std::make_shared<ScrollView>(Rect{80, 64, 240, 504});
    dishes->setContentSize({240, 3000});
    rootView()->addSubview(dishes);
    auto heading = std::make_shared<Button>(Rect{0, 0, 80, 44});
    heading->setTitle("热销");
    categories->addSubview(heading);
    auto dish = std::make_shared<Button>(Rect{0, 0, 240, 88});
    dish->setTitle("宫保鸡丁");
    dishes->addSubview(dish);
    driver.setTouchReporter([this](const std::string& line) { reports.push_back(line); });
  }

  std::shared_ptr<ScrollView> categories;
  std::shared_ptr<ScrollView> dishes;
  std::vector<std::string> reports;
  DriverConsole console{driver};
};

TEST_F(MenuScrollTest, AScrollMovesTheListThatCanMoveThatWayRatherThanOneThatCanOnlyBounce) {
  // The vertical scroll goes to the dishes, which can move that way, and they move the full 300
  // points.
  EXPECT_EQ(console.run("scroll 0 300"), "ok");
  EXPECT_EQ(dishes->contentOffset(), (Point{0, 300}));
  EXPECT_EQ(categories->contentOffset(), (Point{0, 0}));
  EXPECT_EQ(reports, (std::vector<std::string>{"scroll: ScrollView (80, 64, 240, 504)"}));
  // Where neither can move, the first one bounces, as a pull to reload does.
  dishes->setContentOffset({});
  reports.clear();
  // The reply shows that the categories took the touch, while the dishes stay at the top.
  EXPECT_EQ(console.run("scroll 0 -100"), "ok");
  EXPECT_EQ(reports, (std::vector<std::string>{"scroll: ScrollView (0, 64, 80, 504)"}));
  EXPECT_EQ(dishes->contentOffset(), (Point{0, 0}));
}

TEST_F(MenuScrollTest, ANamedScrollMovesTheNamedViewOrTheNearestScrollViewAroundIt) {
  // A named view that is not itself a scroll view scrolls the nearest scroll view around it, here
  // the dishes.
  EXPECT_EQ(console.run("scroll 宫保鸡丁 0 300"), "ok");
  EXPECT_EQ(dishes->contentOffset(), (Point{0, 300}));
  dishes->tag = 20;
  // Named by their own tag, the dishes scroll back 200, from 300 to 100.
  EXPECT_EQ(console.run("scroll #20 0 -200"), "ok");
  EXPECT_EQ(dishes->contentOffset(), (Point{0, 100}));
  // 热销 lies in the categories, so they take the scroll, which can only bounce; the dishes keep
  // their offset.
  EXPECT_EQ(console.run("scroll 热销 0 -100"), "ok");
  EXPECT_EQ(reports.back(), "scroll: ScrollView (0, 64, 80, 504)") << "the named list bounces";
  EXPECT_EQ(dishes->contentOffset(), (Point{0, 100}));
  auto bar = std::make_shared<Button>(Rect{0, 20, 320, 44});
  bar->setTitle("菜单");
  rootView()->addSubview(bar);
  // The bar sits on the root view, outside both lists, so there is nothing to scroll.
  EXPECT_EQ(console.run("scroll 菜单 0 100"), "error: scroll: Button \"菜单\" lies in no scroll view");
  // For an unknown name, the hint names the dishes by the tag #20 set above.
  EXPECT_EQ(console.run("scroll 鱼香肉丝 0 100"),
            "error: nothing visible matches 鱼香肉丝 (scroll ScrollView #20 to look beyond its edge)");
  EXPECT_EQ(console.run("scroll 宫保鸡丁 0 x"), "error: scroll [<text|#tag|@name|%image>] <dx> <dy>");
}

// Shows a passing message once the list has come past a point, as a list
// that says it has no more does.
class SaysNoMore : public ScrollViewDelegate {
 public:
  // Holds the message to show; the test adds it to the window.
  explicit SaysNoMore(std::shared_ptr<ProgressOverlay> message) : message_(std::move(message)) {}
  // Runs when a drag ends: from an offset of 300 down, the message shows, unless it is already
  // loading.
  void scrollViewDidEndDragging(ScrollView& view, bool) override {
    if (view.contentOffset().y >= 300 && !message_->loading) message_->show(false);
  }

 private:
  std::shared_ptr<ProgressOverlay> message_;
};

TEST_F(MenuScrollTest, AScrollStoppedByAMessageSaysHowFarTheContentMoved) {
  auto message = std::make_shared<ProgressOverlay>(Rect{0, 64, 320, 504});
  message->setMode(ProgressOverlayMode::CustomView);
  message->setLabelText("没有更多了");
  message->setHidden(true);
  window->addSubview(message);
  auto noMore = std::make_shared<SaysNoMore>(message);
  dishes->setDelegate(noMore);
  // The reply gives how far the dishes moved, 300 of the 900 asked, and what took the touch once
  // the message showed.
  EXPECT_EQ(console.run("scroll 0 900"),
            "error: scroll: ScrollView (80, 64, 240, 504) moved by (0, 300) of (0, 900); then the touch landed on "
            "the passing message \"没有更多了\" (ProgressOverlay) over ScrollView (80, 64, 240, 504)");
  // The dishes stop where the message appeared, and the categories never moved.
  EXPECT_EQ(dishes->contentOffset(), (Point{0, 300}));
  EXPECT_EQ(categories->contentOffset(), (Point{0, 0}));
}

// Keeps a field to six characters, as a phone form's checks do, and writes
// down every change it is asked about.
class SixCharacters : public TextFieldDelegate {
 public:
  // Asked before every change: the text's length, less the range replaced, plus the replacement's
  // length, must be at most six; refuse turns every change down.
  std::optional<bool> shouldChangeCharactersInRange(TextField& field, Range range,
                                                    const std::string& replacement) override {
    asked.emplace_back(range, replacement);
    if (refuse) return false;
    // With 139123 typed, appending 4 gives 6 − 0 + 1 = 7 and is refused; clearing replaces range
    // {0, 6} with nothing, giving 6 − 6 + 0 = 0, and passes.
    return utf8::length(field.text()) - range.length + utf8::length(replacement) <= 6;
  }
  std::vector<std::pair<Range, std::string>> asked;
  bool refuse = false;
};

TEST_F(InputConsoleTest, ClearEmptiesAFieldThroughItsChecksAndChangeEvents) {
  auto field = std::make_shared<TextField>(Rect{20, 100, 200, 30});
  field->tag = 4;
  auto checks = std::make_shared<SixCharacters>();
  field->delegate = checks;
  int changes = 0;
  field->addAction([&](Control&) { ++changes; }, kControlEventEditingChanged);
  rootView()->addSubview(field);
  EXPECT_EQ(console.run("type #4 139123"), "ok");
  // The seventh character is turned down by the check, yet the command still answers ok and the
  // text stays six long.
  EXPECT_EQ(console.run("type #4 4"), "ok");
  EXPECT_EQ(field->text(), "139123");
  changes = 0;
  checks->asked.clear();
  EXPECT_EQ(console.run("clear #4"), "ok");
  EXPECT_EQ(field->text(), "");
  // Clearing asks the check once, for the whole text, and fires one editing-changed event.
  EXPECT_EQ(checks->asked, (std::vector<std::pair<Range, std::string>>{{{0, 6}, ""}}));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(console.run("type #4 12"), "ok");
  checks->refuse = true;
  // When the check refuses, clear names the field and its text, and the text stays.
  EXPECT_EQ(console.run("clear #4"), "error: clear: TextField \"12\" #4 refused to be emptied");
  EXPECT_EQ(field->text(), "12");
  EXPECT_EQ(console.run("clear #9"), "error: nothing visible matches #9");
}

TEST_F(InputConsoleTest, ComposeAndKeyboardPlayAnInputMethod) {
  auto field = std::make_shared<TextField>(Rect{20, 100, 200, 30});
  field->tag = 4;
  rootView()->addSubview(field);
  // keyboard sets the shared keyboard's input language to the name given.
  EXPECT_EQ(console.run("keyboard emoji"), "ok");
  EXPECT_EQ(Keyboard::shared().inputLanguage, "emoji");
  EXPECT_EQ(console.run("keyboard zh-Hans"), "ok");
  // U+2006 separates the syllables, and compose leaves the text marked, still being composed,
  // rather than committed.
  EXPECT_EQ(console.run("compose #4 guo\u2006mao"), "ok");
  EXPECT_EQ(field->text(), "guo\u2006mao");
  EXPECT_TRUE(field->markedTextRange());
  EXPECT_EQ(console.run("keyboard"), "error: keyboard <zh-Hans|en-US|emoji>");
  EXPECT_EQ(console.run("compose #9 x"), "error: nothing visible matches #9");
}

// A form taller than its scroll view: what lies beyond the edge is out of
// sight until a person scrolls to it, and the answer says so.
TEST_F(InputConsoleTest, AFieldBeyondTheEdgeOfAFormIsFoundOnceScrolledTo) {
  // Content 600 tall sits in a 200-point view at y 64, so the field at y 400 lies below the
  // visible 0 to 200.
  auto form = std::make_shared<ScrollView>(Rect{0, 64, 320, 200});
  form->setContentSize({320, 600});
  rootView()->addSubview(form);
  auto field = std::make_shared<TextField>(Rect{20, 400, 200, 30});
  field->accessibilityLabel = "优惠码";
  form->addSubview(field);
  EXPECT_EQ(console.run("type @优惠码 MRV10"),
            "error: nothing visible matches @优惠码 (scroll ScrollView (0, 64, 320, 200) to look beyond its edge)");
  // After a scroll of 300 the view shows content from 300 to 500, so the field at 400 comes into
  // sight and can be typed into by its accessibility label.
  EXPECT_EQ(console.run("scroll 0 300"), "ok");
  EXPECT_EQ(console.run("type @优惠码 MRV10"), "ok");
  EXPECT_EQ(field->text(), "MRV10");
  // No field carries the label 备注, and the hint still names the form.
  EXPECT_EQ(console.run("type @备注 x"),
            "error: nothing visible matches @备注 (scroll ScrollView (0, 64, 320, 200) to look beyond its edge)")
      << "the form can still go back up";
  // With content that fits the frame and the offset at zero, nothing lies beyond the edge, so the
  // reply has no hint.
  form->setContentSize({320, 200});
  form->setContentOffset({});
  EXPECT_EQ(console.run("type @备注 x"), "error: nothing visible matches @备注") << "the whole form shows";
}

}  // namespace
}  // namespace mirevo::ui
