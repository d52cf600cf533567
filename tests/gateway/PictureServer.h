#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "tests/gateway/LoopbackServer.h"

namespace mirevo::testing {

// The loopback picture and page host of the sample world: every path ending
// in ".png" is a small real PNG picture (banners, goods, restaurant logos),
// so the image download cache has something real to fetch, and the pages
// the world hands out (activity pages, the user agreement) are small XHTML
// pages with their titles; any other path is not found.
class PictureServer {
 public:
  PictureServer();
  // The address of a picture or page path ("/ware/10001.png"), and of the
  // host itself ("http://127.0.0.1:<port>").
  std::string url(std::string_view path) const { return server_.url(path); }
  std::string baseUrl() const { return server_.baseUrl(); }
  // Serves a page at `path` titled `title` over one paragraph of text, and
  // gives its address.
  std::string addPage(const std::string& path, const std::string& title, const std::string& text);
  size_t requestCount() const { return server_.requestCount(); }
  // Keeps only the latest `bound` records, for a server that runs long.
  void keepRecentRecords(size_t bound) { server_.setRecordBound(bound); }
  void stop() { server_.stop(); }
  // A whole PNG picture of `width` x `height` pixels in one colour.
  static std::string png(uint32_t width, uint32_t height);

 private:
  Reply answer(const RecordedRequest& request) const;

  const std::string picture_;
  mutable std::mutex mutex_;
  std::map<std::string, std::pair<std::string, std::string>> pages_;  // path -> (title, text)
  LoopbackServer server_;
};

}  // namespace mirevo::testing
