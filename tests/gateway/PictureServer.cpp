/*
 * Builds one fixed PNG at construction and serves it for every path ending in ".png". Other paths
 * are looked up among the pages added with addPage and rendered as XHTML, or get an empty 404. The
 * constructor routes every request through answer as the LoopbackServer fallback. pages_ is shared
 * between the adding thread and server threads under mutex_, while the const picture_ is read
 * without the lock.
 */
#include "tests/gateway/PictureServer.h"

#include <zlib.h>

#include "tests/gateway/XhtmlPage.h"

namespace mirevo::testing {
namespace {

// Writes the four bytes most significant first, as PNG needs: 320 becomes 00 00 01 40.
void appendBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// One chunk: its length, type, data and the CRC of type and data.
void appendChunk(std::string& out, const char* type, const std::string& data) {
  // The CRC covers the four type bytes and the data but not the length, hence the joined string;
  // an empty chunk such as IEND gets length 0 and the CRC of its type alone.
  appendBigEndian(out, static_cast<uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  appendBigEndian(out, static_cast<uint32_t>(
                           crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

}  // namespace

PictureServer::PictureServer() : picture_(png(320, 160)) {
  server_.setName("pictures");
  server_.setFallback([this](const RecordedRequest& request) { return answer(request); });
}

std::string PictureServer::addPage(const std::string& path, const std::string& title, const std::string& text) {
  std::lock_guard lock(mutex_);
  pages_[path] = {title, text};
  return url(path);
}

Reply PictureServer::answer(const RecordedRequest& request) const {
  if (request.path.ends_with(".png")) {
    Reply picture;
    picture.body = picture_;
    picture.contentType = "image/png";
    return picture;
  }
  std::lock_guard lock(mutex_);
  const auto page = pages_.find(request.path);
  if (page == pages_.end()) return Reply::text("", 404);
  return xhtmlPage(page->second.first, "<p>" + escapeXml(page->second.second) + "</p>");
}

std::string PictureServer::png(uint32_t width, uint32_t height) {
  // Eight-bit RGB rows, each after its filter byte 0, in the Ovra red.
  std::string rows;
  // Each row is one filter byte plus three bytes per pixel: 320 x 160 gives 160 * 961 = 153760
  // bytes.
  rows.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
  for (uint32_t y = 0; y < height; ++y) {
    rows.push_back('\0');
    for (uint32_t x = 0; x < width; ++x) rows += "\x8a\x3a\x52";
  }
  // compressBound gives room for the worst case; compress writes the real size back into
  // packedSize, which the resize then keeps.
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
           static_cast<uLong>(rows.size()));
  packed.resize(packedSize);

  std::string header;
  appendBigEndian(header, width);
  appendBigEndian(header, height);
  header += std::string("\x08\x02\x00\x00\x00", 5);  // depth 8, RGB, deflate, no filter choice, no interlace

  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  appendChunk(bytes, "IHDR", header);
  appendChunk(bytes, "IDAT", packed);
  appendChunk(bytes, "IEND", "");
  return bytes;
}

}  // namespace mirevo::testing
