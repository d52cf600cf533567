#include <gtest/gtest.h>

#include "platform/sys/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageBundle.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

class Screen1 : public ViewController {
 public:
  int downs = 0, ups = 0;
  void touchDown() { ++downs; }
  void tapped(Button& b) {
    ++ups;
    lastTitle = b.currentTitle();
  }
  std::string lastTitle;
};

class ControlTest : public testing::UiTest {};

TEST_F(ControlTest, TargetActionRegisteredTwiceFiresOnceAndTargetsAreNotKeptAlive) {
  auto screen = std::make_shared<Screen1>();
  auto b = std::make_shared<Button>(Rect{10, 100, 100, 44});
  b->setTitle("确认");
  rootView()->addSubview(b);
  b->addTarget(screen, &Screen1::touchDown, kControlEventTouchDown);
  b->addTarget(screen, &Screen1::tapped, kControlEventTouchUpInside);
  b->addTarget(screen, &Screen1::tapped, kControlEventTouchUpInside);
  ASSERT_TRUE(driver.tap(b));
  EXPECT_EQ(screen->downs, 1);
  EXPECT_EQ(screen->ups, 1);
  EXPECT_EQ(screen->lastTitle, "确认");
  b->removeTarget(screen.get(), &Screen1::tapped, kControlEventTouchUpInside);
  ASSERT_TRUE(driver.tap(b));
  EXPECT_EQ(screen->ups, 1);
  EXPECT_EQ(screen->downs, 2);
  std::weak_ptr<Screen1> weak = screen;
  screen.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(driver.tap(b));  // a target that is gone is skipped
}

TEST_F(ControlTest, TouchThatLeavesTheControlEndsOutside) {
  auto b = std::make_shared<Button>(Rect{10, 100, 100, 44});
  rootView()->addSubview(b);
  std::vector<std::string> events;
  b->addAction([&](Control&) { events.push_back("down"); }, kControlEventTouchDown);
  b->addAction([&](Control&) { events.push_back("inside"); }, kControlEventTouchUpInside);
  b->addAction([&](Control&) { events.push_back("outside"); }, kControlEventTouchUpOutside);
  ASSERT_TRUE(driver.drag(b, {50, 22}, {50, 300}));
  EXPECT_FALSE(b->isHighlighted());
  ASSERT_TRUE(driver.release());
  EXPECT_EQ(events, (std::vector<std::string>{"down", "outside"}));
}

TEST(Button, StateValuesFallBackToNormal) {
  auto b = Button::buttonWithType(ButtonType::Custom);
  b->setTitle("获取验证码");
  b->setTitle("后重发", kControlStateDisabled);
  b->setTitleColor(Color::rgb255(236, 105, 99));
  EXPECT_EQ(b->currentTitle(), "获取验证码");
  b->setEnabled(false);
  EXPECT_EQ(b->currentTitle(), "后重发");
  EXPECT_EQ(b->currentTitleColor(), Color::rgb255(236, 105, 99));
  b->setEnabled(true);
  b->setSelected(true);
  b->setImage(Image::withColor(Color::redColor(), {20, 20}), kControlStateSelected);
  EXPECT_EQ(b->currentImage()->size(), (Size{20, 20}));
  EXPECT_EQ(b->currentTitle(), "获取验证码");
}

TEST(Button, TitleInsetsMoveTheTitleWithinTheButton) {
  auto b = std::make_shared<Button>(Rect{0, 0, 80, 25});
  b->setTitle("后重发");
  b->titleLabel()->setFont(Font::systemFont(12));  // 36 x 15
  b->layoutIfNeeded();
  EXPECT_EQ(b->titleLabel()->frame(), (Rect{22, 5, 36, 15}));
  b->setTitleEdgeInsets({0, 80 / 2.0 - 5, 0, 5});
  b->layoutIfNeeded();
  EXPECT_EQ(b->titleLabel()->frame().minX(), 22 + (35 - 5) / 2.0);
}

TEST(ImageBundle, MissingNamesGiveAnEmptyImageAndSuffixesAreIgnored) {
  ImageBundle::shared().registerImage("learn_start@2x.png", {120, 40});
  EXPECT_EQ(Image::named("learn_start").size(), (Size{120, 40}));
  EXPECT_EQ(Image::named("learn_start.png").size(), (Size{120, 40}));
  EXPECT_TRUE(Image::named("no-such-picture").isEmpty());
  EXPECT_EQ(Image::withColor(Color::redColor()).size(), (Size{1, 1}));
}

// Answers image downloads from a table, after the test says so.
class FakeHttp : public sys::HttpClient {
 public:
  std::map<std::string, std::pair<long, std::string>> replies;
  std::vector<std::pair<std::string, Completion>> waiting;
  sys::HttpRequestId send(sys::HttpRequest request, Completion completion) override {
    waiting.emplace_back(request.url, std::move(completion));
    return waiting.size();
  }
  void answerAll() {
    auto list = std::move(waiting);
    waiting.clear();
    for (auto& [url, done] : list) {
      auto it = replies.find(url);
      if (it == replies.end()) {
        done(sys::Error{sys::kHttpErrorDomain, sys::kHttpConnectionFailure, "no route"});
      } else {
        sys::HttpResponse r;
        r.status = it->second.first;
        r.body = it->second.second;
        done(r);
      }
    }
  }
  void cancel(sys::HttpRequestId) override {}
  sys::HttpResult sendSync(const sys::HttpRequest&) override { return sys::Error{"", 1, ""}; }
  std::vector<std::string> sessionCookies() const override { return {}; }
  void clearSessionCookies() override {}
  void clearCache() override {}
  void setDefaultUserAgent(std::string) override {}
};

std::string png(uint32_t w, uint32_t h) {
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  for (uint32_t v : {w, h}) {
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
  }
  return b + std::string(16, '\0');
}

class ImageLoading : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    http = std::make_shared<FakeHttp>();
    sys::HttpClient::setSharedForTesting(http);
  }
  void TearDown() override { sys::HttpClient::setSharedForTesting(nullptr); }
  std::shared_ptr<FakeHttp> http;
};

TEST_F(ImageLoading, PlaceholderShowsUntilTheDownloadArrivesAndStaysWhenItFails) {
  http->replies["https://img.test/a.png"] = {200, png(70, 70)};
  auto good = std::make_shared<ImageView>(Rect{0, 0, 70, 70});
  auto bad = std::make_shared<ImageView>(Rect{0, 80, 70, 70});
  const Image placeholder = Image::withColor(Color::grayColor(), {70, 70});
  good->setImageWithURL("https://img.test/a.png", placeholder);
  bad->setImageWithURL("https://img.test/missing.png", placeholder);
  auto invalid = std::make_shared<ImageView>();
  invalid->setImageWithURL("not an address", placeholder);
  EXPECT_EQ(good->image(), placeholder);
  http->answerAll();
  driver.settle();
  EXPECT_EQ(good->image()->sourceUrl(), "https://img.test/a.png");
  EXPECT_EQ(good->image()->size(), (Size{70, 70}));
  EXPECT_EQ(bad->image(), placeholder);
  EXPECT_EQ(invalid->image(), placeholder);
  EXPECT_EQ(ImageCache::shared().requests(),
            (std::vector<std::string>{"https://img.test/a.png", "https://img.test/missing.png"}));
  // The cached picture comes at once, without a new download.
  auto again = std::make_shared<ImageView>();
  again->setImageWithURL("https://img.test/a.png", placeholder);
  EXPECT_EQ(again->image()->sourceUrl(), "https://img.test/a.png");
  EXPECT_EQ(ImageCache::shared().requests().size(), 2u);
}

TEST_F(ImageLoading, ALaterImageReplacesALoadStillUnderWay) {
  http->replies["https://img.test/old.png"] = {200, png(10, 10)};
  auto button = std::make_shared<Button>(Rect{0, 0, 320, 150});
  button->setBackgroundImageWithURL("https://img.test/old.png", kControlStateNormal, Image::named("Banner_Default"));
  const Image moved = Image::withColor(Color::blueColor(), {320, 150});
  button->setBackgroundImage(moved);
  http->answerAll();
  driver.settle();
  EXPECT_EQ(button->currentBackgroundImage(), moved);
}

}  // namespace
}  // namespace mirevo::ui
