#pragma once

#include <string>
#include <string_view>

#include "tests/gateway/LoopbackServer.h"

namespace mirevo::testing {

// The loopback picture host of the sample world: every path ending in
// ".png" is a small PNG picture (banners, goods, restaurant logos), so the
// image download cache has something real to fetch.
class PictureServer {
 public:
  PictureServer();
  // The address of a picture path ("/ware/10001.png").
  std::string url(std::string_view path) const { return server_.url(path); }
  size_t requestCount() const { return server_.requestCount(); }
  void stop() { server_.stop(); }
  // A PNG header announcing `width` x `height` pixels.
  static std::string png(uint32_t width, uint32_t height);

 private:
  LoopbackServer server_;
};

}  // namespace mirevo::testing
