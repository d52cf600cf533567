#include "tests/gateway/PictureServer.h"

namespace mirevo::testing {

PictureServer::PictureServer() {
  server_.setFallback([](const RecordedRequest& request) {
    if (!request.path.ends_with(".png")) return Reply::text("", 404);
    Reply picture;
    picture.body = png(320, 160);
    picture.contentType = "image/png";
    return picture;
  });
}

std::string PictureServer::png(uint32_t width, uint32_t height) {
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  for (uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
  }
  return bytes + std::string(16, '\0');
}

}  // namespace mirevo::testing
