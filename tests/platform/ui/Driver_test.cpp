#include "platform/ui/Driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>

#include "platform/sys/HttpClient.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Utf8.h"
#include "tests/gateway/LoopbackServer.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

// Lets neither a field nor a text view start editing.
class RefusesEditing : public TextFieldDelegate, public TextViewDelegate {
 public:
  std::optional<bool> textFieldShouldBeginEditing(TextField&) override { return false; }
  std::optional<bool> textViewShouldBeginEditing(TextView&) override { return false; }
};

class DriverTest : public testing::UiTest {};

TEST_F(DriverTest, TypingComposingAndDeletingFailInAnInputThatWouldNotStartEditing) {
  auto refuses = std::make_shared<RefusesEditing>();
  auto field = std::make_shared<TextField>(Rect{20, 100, 220, 29});
  field->setText("ab");
  field->delegate = refuses;
  auto view = std::make_shared<TextView>(Rect{20, 150, 220, 80});
  view->setText("ab");
  view->setDelegate(std::static_pointer_cast<TextViewDelegate>(refuses));
  rootView()->addSubview(field);
  rootView()->addSubview(view);

  struct Action {
    const char* name;
    std::function<bool(Driver&, const std::shared_ptr<View>&)> run;
  };
  const Action actions[] = {
      {"type", [](Driver& d, const std::shared_ptr<View>& v) { return d.type(v, "x"); }},
      {"compose", [](Driver& d, const std::shared_ptr<View>& v) { return d.compose(v, "ni"); }},
      {"delete", [](Driver& d, const std::shared_ptr<View>& v) { return d.deleteBackward(v); }},
  };
  for (const std::shared_ptr<View>& input : {std::shared_ptr<View>(field), std::shared_ptr<View>(view)}) {
    for (const auto& action : actions) {
      EXPECT_FALSE(action.run(driver, input)) << action.name << " in " << input->className();
      EXPECT_EQ(driver.lastError(), std::string(action.name) + ": " + input->className() + " did not start editing");
    }
  }
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(view->text(), "ab");
}

// Writes down every change a field is asked about, and refuses pictographs
// (code points from U+1F000 on), as a remark's emoji check does; a variation
// selector alone passes it.
class RefusesPictographs : public TextFieldDelegate {
 public:
  std::optional<bool> shouldChangeCharactersInRange(TextField&, Range, const std::string& replacement) override {
    asked.push_back(replacement);
    const auto chars = utf8::decode(replacement);
    return std::none_of(chars.begin(), chars.end(), [](char32_t c) { return c >= 0x1F000; });
  }
  std::vector<std::string> asked;
};

// A keyboard enters a whole character with one key: an emoji with its
// variation selector, modifier or joined parts, a keycap, a flag, a letter
// with its accent.
TEST_F(DriverTest, TypingEntersEachWholeCharacterAsOneKey) {
  auto checks = std::make_shared<RefusesPictographs>();
  auto field = std::make_shared<TextField>(Rect{20, 100, 220, 29});
  field->delegate = checks;
  rootView()->addSubview(field);
  struct Case {
    const char* typed;
    std::vector<std::string> keys;
    const char* held;
  };
  const Case cases[] = {
      {"辣🌶️", {"辣", "🌶️"}, "辣"},
      {"❤️好", {"❤️", "好"}, "❤️好"},
      {"e\u0301a", {"e\u0301", "a"}, "e\u0301a"},
      {"1️⃣#️⃣", {"1️⃣", "#️⃣"}, "1️⃣#️⃣"},
      {"👍🏽", {"👍🏽"}, ""},
      {"👨‍👩‍👧x", {"👨‍👩‍👧", "x"}, "x"},
      {"🇨🇳🇯🇵", {"🇨🇳", "🇯🇵"}, ""},
  };
  for (const auto& c : cases) {
    field->setText("");
    checks->asked.clear();
    ASSERT_TRUE(driver.type(field, c.typed)) << driver.lastError();
    EXPECT_EQ(checks->asked, c.keys) << c.typed;
    EXPECT_EQ(field->text(), c.held) << c.typed;
  }
}

// A stop (a signal to the application) asked for while a long text is
// typed ends the typing after the key that was being entered: the field
// keeps what came before, and the typing says it was stopped. The stop is
// asked for by the field's own change, once it holds `kStopAt` characters.
TEST_F(DriverTest, AStopAskedForWhileTypingEndsTheTypingThere) {
  constexpr size_t kTyped = 20000;
  constexpr size_t kStopAt = 1500;
  auto field = std::make_shared<TextField>(Rect{20, 100, 220, 29});
  size_t changes = 0;
  field->addAction(
      [&changes](Control&) {
        if (++changes == kStopAt) sys::RunLoop::main().stop();
      },
      kControlEventEditingChanged);
  rootView()->addSubview(field);
  std::string text;
  for (size_t i = 0; i < kTyped; ++i) text += i % 2 ? "果" : "a";

  EXPECT_FALSE(driver.type(field, text));
  EXPECT_EQ(driver.lastError(), "type: stopped after 1500 characters");
  // Compared by length and start, so a failure prints two numbers rather than the whole text.
  EXPECT_EQ(utf8::length(field->text()), kStopAt);
  EXPECT_TRUE(text.starts_with(field->text()));
}

// A card as the flower list draws it: a name under a clear button that
// covers the whole card and opens it.
class CardTouchTest : public testing::UiTest {
 public:
  void SetUp() override {
    UiTest::SetUp();
    card = std::make_shared<View>(Rect{10, 80, 300, 200});
    card->tag = 1111;
    rootView()->addSubview(card);
    name = std::make_shared<Label>(Rect{5, 150, 240, 20});
    name->setText("红玫瑰");
    card->addSubview(name);
    cover = std::make_shared<Button>(Rect{0, 0, 300, 200});
    cover->addAction([this](Control&) { ++presses; }, kControlEventTouchUpInside);
    card->addSubview(cover);
    driver.setTouchReporter([this](const std::string& line) { reports.push_back(line); });
  }

  std::shared_ptr<View> card;
  std::shared_ptr<Label> name;
  std::shared_ptr<Button> cover;
  int presses = 0;
  std::vector<std::string> reports;
};

TEST_F(CardTouchTest, ATapOnTheNameGoesToTheButtonOverTheCardAndSaysSo) {
  ASSERT_TRUE(driver.tapText("红玫瑰")) << driver.lastError();
  EXPECT_EQ(presses, 1);
  ASSERT_TRUE(driver.tap(card)) << driver.lastError();
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(reports, (std::vector<std::string>{"tap: Button in #1111", "tap: Button in #1111"}));
}

// A bar laid over the middle of the card (the cart bar over the end of a
// list): a finger aims at what shows of the card.
TEST_F(CardTouchTest, ATapOnACardWhoseMiddleABarCoversLandsWhereTheCardShows) {
  rootView()->addSubview(std::make_shared<View>(Rect{0, 160, 320, 40}));
  ASSERT_TRUE(driver.tap(card)) << driver.lastError();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(reports, (std::vector<std::string>{"tap: Button in #1111"}));
}

// A drag that starts on a control with nothing panning around it is the
// control's: it follows the finger.
TEST_F(CardTouchTest, ADragOnAButtonWithNothingPanningIsTheButtons) {
  std::vector<std::string> events;
  cover->addAction([&](Control&) { events.push_back("down"); }, kControlEventTouchDown);
  ASSERT_TRUE(driver.drag(cover, {150, 100}, {150, 400})) << driver.lastError();
  ASSERT_TRUE(driver.release());
  EXPECT_EQ(events, (std::vector<std::string>{"down"}));
  EXPECT_EQ(presses, 0) << "lifted outside";
  EXPECT_EQ(reports, (std::vector<std::string>{"drag: Button in #1111"}));
}

struct RefusedTap {
  const char* name;
  // Changes the card's screen; the view to tap.
  std::function<std::shared_ptr<View>(CardTouchTest&)> arrange;
  const char* error;
};

void PrintTo(const RefusedTap& c, std::ostream* out) { *out << c.name; }

class RefusedTaps : public CardTouchTest, public ::testing::WithParamInterface<RefusedTap> {};

// What a finger there would meet takes the touch, or the tap fails, says
// why and touches nothing.
TEST_P(RefusedTaps, FailSayingWhyAndTouchNothing) {
  auto target = GetParam().arrange(*this);
  EXPECT_FALSE(driver.tap(target));
  EXPECT_EQ(driver.lastError(), GetParam().error);
  EXPECT_EQ(presses, 0);
  EXPECT_TRUE(reports.empty()) << reports.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTaps,
    ::testing::Values(
        RefusedTap{"TheButtonOverTheNameIsDisabled",
                   [](CardTouchTest& t) -> std::shared_ptr<View> {
                     t.cover->setEnabled(false);
                     return t.name;
                   },
                   "tap: Button in #1111 is disabled"},
        RefusedTap{"ADisabledButtonItself",
                   [](CardTouchTest& t) -> std::shared_ptr<View> {
                     auto go = std::make_shared<Button>(Rect{20, 400, 100, 44});
                     go->setTitle("提交订单");
                     go->setEnabled(false);
                     go->addAction([&t](Control&) { ++t.presses; }, kControlEventTouchUpInside);
                     t.card->superview()->addSubview(go);
                     return go;
                   },
                   "tap: Button \"提交订单\" is disabled"},
        RefusedTap{"APlainViewLiesOverIt",
                   [](CardTouchTest& t) -> std::shared_ptr<View> {
                     t.card->superview()->addSubview(std::make_shared<View>(Rect{0, 0, 320, 568}));
                     return t.name;
                   },
                   "tap: the touch lands on View (0, 0, 320, 568), which takes no touch"},
        RefusedTap{"AnAlertIsInFront",
                   [](CardTouchTest& t) -> std::shared_ptr<View> {
                     AlertView::make("", "是否删除该商品", {}, "确定", {"取消"})->show();
                     return t.name;
                   },
                   "tap: an alert is in front"},
        RefusedTap{"NothingOfTheCardTakesTheTouch",
                   [](CardTouchTest& t) -> std::shared_ptr<View> {
                     t.cover->removeFromSuperview();
                     return t.name;
                   },
                   "tap: the touch lands on View #1111, which takes no touch"},
        RefusedTap{"TheNameIsHidden",
                   [](CardTouchTest& t) -> std::shared_ptr<View> {
                     t.name->setHidden(true);
                     return t.name;
                   },
                   "tap: Label is not visible (hidden, transparent, clipped or in no window)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts the touches that begin in the overlay's box: the loading dialog
// cancels its request on one.
class BoxTaps : public ProgressOverlayDelegate {
 public:
  void didTapBox(ProgressOverlay&) override { ++taps; }
  int taps = 0;
};

// A button in the middle of the screen and a list, with the loading dialog's
// overlay laid over them below the navigation bar.
class OverlayTouchTest : public testing::UiTest {
 public:
  void SetUp() override {
    UiTest::SetUp();
    list = std::make_shared<ScrollView>(Rect{0, 64, 320, 200});
    list->setContentSize({320, 2000});
    rootView()->addSubview(list);
    confirm = std::make_shared<Button>(Rect{110, 294, 100, 44});
    confirm->setTitle("确认");
    confirm->addAction([this](Control&) { ++presses; }, kControlEventTouchUpInside);
    rootView()->addSubview(confirm);
    overlay = std::make_shared<ProgressOverlay>(Rect{0, 64, 320, 504});
    overlay->delegate = box;
    overlay->setHidden(true);
    window->addSubview(overlay);
    driver.setTouchReporter([this](const std::string& line) { reports.push_back(line); });
  }
  void showMessage(const std::string& text) {
    overlay->setMode(ProgressOverlayMode::CustomView);
    overlay->setLabelText(text);
    overlay->show(false);
    driver.settle();
  }

  std::shared_ptr<ScrollView> list;
  std::shared_ptr<Button> confirm;
  std::shared_ptr<ProgressOverlay> overlay;
  std::shared_ptr<BoxTaps> box = std::make_shared<BoxTaps>();
  int presses = 0;
  std::vector<std::string> reports;
};

// As on a phone, the touch goes to the overlay: one in its box reaches the
// delegate (a cancellable request ends); the driver says it missed.
TEST_F(OverlayTouchTest, ATapOnTheLoadingLookReachesItsBoxAndFailsNamingItAndTheTarget) {
  overlay->show(false);
  driver.settle();
  EXPECT_FALSE(driver.tap(confirm));
  EXPECT_EQ(driver.lastError(), "tap: the touch landed on the loading look (ProgressOverlay) over Button \"确认\"");
  EXPECT_EQ(box->taps, 1);
  EXPECT_EQ(presses, 0);
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(OverlayTouchTest, EveryTouchOnAPassingMessageFailsNamingTheMessageAndTheTarget) {
  showMessage("验证码输入有误");
  const std::string message = "the touch landed on the passing message \"验证码输入有误\" (ProgressOverlay) over ";
  EXPECT_FALSE(driver.tap(confirm));
  EXPECT_EQ(driver.lastError(), "tap: " + message + "Button \"确认\"");
  EXPECT_EQ(box->taps, 1) << "the button lies under the message's box";
  EXPECT_FALSE(driver.drag(confirm, {50, 22}, {50, 200}));
  EXPECT_EQ(driver.lastError(), "drag: " + message + "Button \"确认\"");
  EXPECT_EQ(box->taps, 2);
  EXPECT_FALSE(driver.release()) << "the finger was lifted";
  EXPECT_FALSE(driver.scroll(list, {0, 100}));
  EXPECT_EQ(driver.lastError(), "scroll: " + message + "ScrollView (0, 64, 320, 200)");
  EXPECT_EQ(box->taps, 2) << "the stroke began outside the box";
  EXPECT_EQ(list->contentOffset(), (Point{0, 0}));
  EXPECT_EQ(presses, 0);
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(OverlayTouchTest, ATapOnTheMessageItselfIsTakenAsAimed) {
  showMessage("验证码输入有误");
  ASSERT_TRUE(driver.tapText("验证码输入有误")) << driver.lastError();
  EXPECT_EQ(box->taps, 1);
  EXPECT_EQ(reports, (std::vector<std::string>{"tap: ProgressOverlay (0, 64, 320, 504)"}));
}

TEST_F(DriverTest, WaitingForScrollingLetsAPageTurnComeToRest) {
  auto pages = std::make_shared<ScrollView>(Rect{0, 100, 320, 200});
  pages->setContentSize({960, 200});
  pages->pagingEnabled = true;
  rootView()->addSubview(pages);
  ASSERT_TRUE(driver.scroll(pages, {200, 0})) << driver.lastError();
  ASSERT_TRUE(pages->isDecelerating());
  driver.waitForScrollingToEnd();
  EXPECT_FALSE(pages->isDecelerating());
  EXPECT_EQ(pages->contentOffset(), (Point{320, 0}));
}

TEST_F(DriverTest, WaitingForScrollingLetsNoTimePassWhileAReplyIsOnTheWire) {
  // A peer slow to answer a request sent as the page starts turning.
  mirevo::testing::LoopbackServer server;
  auto slow = mirevo::testing::Reply::text("pong");
  slow.delay = std::chrono::milliseconds(200);
  server.reply("/ping", slow);
  auto pages = std::make_shared<ScrollView>(Rect{0, 100, 320, 200});
  pages->setContentSize({960, 200});
  pages->pagingEnabled = true;
  rootView()->addSubview(pages);
  ASSERT_TRUE(driver.scroll(pages, {200, 0})) << driver.lastError();
  auto& loop = sys::RunLoop::main();
  const auto sentAt = loop.now();
  std::optional<sys::Nanos> answeredAt;
  sys::HttpRequest request;
  request.url = server.url("/ping");
  sys::HttpClient::shared().send(request, [&](const sys::HttpResult&) { answeredAt = loop.now(); });

  driver.waitForScrollingToEnd();
  EXPECT_FALSE(pages->isDecelerating());
  EXPECT_EQ(pages->contentOffset(), (Point{320, 0}));
  ASSERT_TRUE(answeredAt.has_value()) << "the scroll waits for the reply on the wire";
  EXPECT_EQ(*answeredAt, sentAt) << "no time passed while the reply was on the wire";
}

// A list with a cart button floating over its lower middle, as the search
// results have: a finger drags the list where nothing covers it.
class FloatingButtonTest : public testing::UiTest {
 public:
  void SetUp() override {
    UiTest::SetUp();
    list = std::make_shared<ScrollView>(Rect{0, 104, 320, 464});
    list->setContentSize({320, 4000});
    rootView()->addSubview(list);
    cart = std::make_shared<Button>(Rect{125, 483, 70, 70});
    cart->addAction([this](Control&) { ++presses; }, kControlEventTouchUpInside);
    rootView()->addSubview(cart);
  }

  std::shared_ptr<ScrollView> list;
  std::shared_ptr<Button> cart;
  int presses = 0;
};

TEST_F(FloatingButtonTest, AScrollOfAnyLengthStartsWhereNothingCoversTheList) {
  std::vector<std::string> reports;
  driver.setTouchReporter([&](const std::string& line) { reports.push_back(line); });
  double at = 0;
  for (const double by : {280.0, 600.0, 2000.0, -600.0}) {
    ASSERT_TRUE(driver.scroll(list, {0, by})) << by << ": " << driver.lastError();
    driver.waitForScrollingToEnd();
    at += by;
    EXPECT_EQ(list->contentOffset().y, at) << by;
  }
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(reports, std::vector<std::string>(4, "scroll: ScrollView (0, 104, 320, 464)"));
}

TEST_F(FloatingButtonTest, AScrollOfAListCoveredEverywhereSaysWhereItWouldStartAndWhatLiesThere) {
  auto sheet = std::make_shared<View>(Rect{0, 0, 320, 568});
  sheet->tag = 7;
  rootView()->addSubview(sheet);
  EXPECT_FALSE(driver.scroll(list, {0, 280}));
  EXPECT_EQ(driver.lastError(),
            "scroll: no spot of ScrollView (0, 104, 320, 464) is free for the stroke: at (160, 476) lies View #7");
  EXPECT_EQ(list->contentOffset().y, 0);
}

}  // namespace
}  // namespace mirevo::ui
