/*
 * Checks image loading by URL into image views and buttons, the shared image cache, and named
 * images from the bundle or a resource folder. The first test runs against a real loopback HTTP
 * server and waits on the main run loop. The ImageLoading fixture instead installs a fake HTTP
 * client as the shared one, and that client answers only when asked, so a test can inspect the
 * placeholder state before any reply lands. Pictures are headers built by png(), so each size
 * check compares against the width and height written into those bytes.
 */
#include "platform/ui/ImageCache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sys/AppPaths.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageBundle.h"
#include "platform/ui/ImageView.h"
#include "tests/gateway/LoopbackServer.h"
#include "tests/platform/ui/FakeHttpClient.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

// Writes the PNG signature and IHDR chunk header, then width and height as big-endian 32-bit
// values, then 16 zero bytes. For example, png(240, 180) appends 00 00 00 F0 and then 00 00 00 B4.
std::string png(uint32_t w, uint32_t h) {
  // The explicit length of 16 is needed because the literal contains NUL bytes, which would
  // otherwise end the string early.
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  for (uint32_t v : {w, h}) {
    // Counting the shift down from 24 to 0 emits the most significant byte first.
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
  }
  return b + std::string(16, '\0');
}

TEST(ImageCache, ImageViewLoadsItsPictureFromTheLoopbackServerOnce) {
  mirevo::testing::LoopbackServer server;
  mirevo::testing::Reply picture;
  picture.body = png(240, 180);
  picture.contentType = "image/png";
  server.reply("/banner.png", picture);
  server.reply("/broken.png", mirevo::testing::Reply::text("not a picture"));
  const std::string url = server.url("/banner.png");

  auto banner = std::make_shared<ImageView>(Rect{0, 0, 320, 150});
  auto broken = std::make_shared<ImageView>(Rect{0, 0, 320, 150});
  const Image placeholder = Image::named("Banner_Default");
  banner->setImageWithURL(url, placeholder);
  broken->setImageWithURL(server.url("/broken.png"), placeholder);
  // Waits on the main run loop for up to 30 seconds. The banner counts as loaded once its image
  // carries the requested URL as its source.
  ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return banner->image()->sourceUrl() == url; }, sys::Seconds(30)));
  EXPECT_EQ(banner->image()->size(), (Size{240, 180}));
  // The broken path answers with text, not a picture, so once loading stops the view must still
  // hold the placeholder.
  ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return !broken->isLoadingImage(); }, sys::Seconds(30)));
  EXPECT_EQ(broken->image(), placeholder);

  // A new view asking for the same URL gets the picture straight away, with no run loop turn in
  // between.
  auto second = std::make_shared<ImageView>();
  second->setImageWithURL(url);
  EXPECT_EQ(second->image()->sourceUrl(), url);
  // There are two requests, one per path, so the second banner view caused no new download.
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST(ImageBundle, MissingNamesGiveAnEmptyImageAndSuffixesAreIgnored) {
  // The picture is registered with a scale suffix and an extension. Lookups by the bare name or by
  // name plus ".png" both find it at the registered size.
  ImageBundle::shared().registerImage("learn_start@2x.png", {120, 40});
  EXPECT_EQ(Image::named("learn_start").size(), (Size{120, 40}));
  EXPECT_EQ(Image::named("learn_start.png").size(), (Size{120, 40}));
  EXPECT_TRUE(Image::named("no-such-picture").isEmpty());
  // A colour image with no size given comes out 1 by 1.
  EXPECT_EQ(Image::withColor(Color::redColor()).size(), (Size{1, 1}));
}

TEST(ImageBundle, FolderImagesTakeTheirSizeFromTheFileAndAMissingNameIsLookedForOncePerFolder) {
  const auto dir = sys::AppPaths::dataDirectory() / "images";
  std::filesystem::create_directories(dir);
  // The file is 640 by 300 pixels with an @2x suffix, so the image reports 320 by 150 points at
  // scale 2.
  ASSERT_TRUE(sys::AppPaths::writeFileAtomically(dir / "banner@2x.png", png(640, 300)));
  ImageBundle::shared().setResourceDirectory(dir);
  const Image banner = Image::named("banner");
  EXPECT_EQ(banner.size(), (Size{320, 150}));
  EXPECT_EQ(banner.scale(), 2);
  EXPECT_TRUE(Image::named("later").isEmpty());
  // The miss is remembered: a file added afterwards shows once the folder is set again.
  ASSERT_TRUE(sys::AppPaths::writeFileAtomically(dir / "later.png", png(20, 10)));
  EXPECT_TRUE(Image::named("later").isEmpty());
  ImageBundle::shared().setResourceDirectory(dir);
  EXPECT_EQ(Image::named("later").size(), (Size{20, 10}));
}

using FakeHttp = testing::FakeHttpClient;

// The fixture swaps the shared HTTP client for a fake keyed by URL, whose entries hold a status
// and a body. TearDown sets the shared client back to null.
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
  // This URL has no entry in the fake's replies.
  bad->setImageWithURL("https://img.test/missing.png", placeholder);
  auto invalid = std::make_shared<ImageView>();
  // A string that is not an address never turns into a request, as the request list below shows.
  invalid->setImageWithURL("not an address", placeholder);
  // Before answerAll the download has not arrived, so the view still shows the placeholder.
  EXPECT_EQ(good->image(), placeholder);
  http->answerAll();
  // Settling lets the answered downloads reach the views.
  driver.settle();
  EXPECT_EQ(good->image()->sourceUrl(), "https://img.test/a.png");
  EXPECT_EQ(good->image()->size(), (Size{70, 70}));
  EXPECT_EQ(bad->image(), placeholder);
  EXPECT_EQ(invalid->image(), placeholder);
  // The cache lists requests in the order they were made, and only real URLs appear.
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
  // The direct image is set while the old download is still pending. When that download arrives
  // later, it must not replace this image.
  button->setBackgroundImage(moved);
  http->answerAll();
  driver.settle();
  EXPECT_EQ(button->currentBackgroundImage(), moved);
}

}  // namespace
}  // namespace mirevo::ui
