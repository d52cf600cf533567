#include "platform/ui/ImageCache.h"

#include <gtest/gtest.h>

#include "platform/sys/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "tests/gateway/LoopbackServer.h"

namespace mirevo::ui {
namespace {

std::string png(uint32_t w, uint32_t h) {
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  for (uint32_t v : {w, h}) {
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
  ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return banner->image()->sourceUrl() == url; }, sys::Seconds(5)));
  EXPECT_EQ(banner->image()->size(), (Size{240, 180}));
  ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return !broken->isLoadingImage(); }, sys::Seconds(5)));
  EXPECT_EQ(broken->image(), placeholder);

  auto second = std::make_shared<ImageView>();
  second->setImageWithURL(url);
  EXPECT_EQ(second->image()->sourceUrl(), url);
  EXPECT_EQ(server.requests().size(), 2u);
}

}  // namespace
}  // namespace mirevo::ui
