// Stored rows of the statistics store (a file anything may have changed)
// and push-service replies. Whatever the bytes, a row must make a writable
// upload that names the row for its deletion, and every reply must read as
// UTF-8 text.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Common/codec/Utf8.h"
#include "statistics/QZQTA/QTA/QTAUtils.h"
#include "statistics/QZQTA/QTA/QZQTA.h"
#include "statistics/ZIZozo.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  const std::string input(reinterpret_cast<const char*>(data), size);

  // Row: id, type and data separated by the first two newlines.
  const size_t first = input.find('\n');
  const size_t second = first == std::string::npos ? std::string::npos : input.find('\n', first + 1);
  const std::string id = input.substr(0, std::min(first, input.size()));
  const std::string type = first == std::string::npos ? "" : input.substr(first + 1, second - first - 1);
  const std::string stored = second == std::string::npos ? input : input.substr(second + 1);
  const Json record = QZQTA::recordFromRow(id, type, stored);
  require(record["id"] == codec::makeValidUtf8(id));
  require(QTAUtils::stringFromJson(Json{{"data", Json::array({record})}}).has_value());

  // Form escaping leaves only unreserved ASCII and escapes.
  for (const char c : QZQTA::urlEscape(input)) {
    const auto u = static_cast<unsigned char>(c);
    require(u < 0x80 && (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%'));
  }

  // Push-service replies, with no charset, a named one and one read from the input.
  require(codec::isValidUtf8(ZIZozo::replyText(input, std::nullopt)));
  require(codec::isValidUtf8(ZIZozo::replyText(input, std::string("text/plain; charset=utf-8"))));
  require(codec::isValidUtf8(ZIZozo::replyText(stored, "text/plain; charset=" + type)));
  return 0;
}
