/*
 * Answers two product-gateway feedback operations over the sample world: a banner text chosen by
 * banner type, and a feedback submission kept in the world's "feedback" list. A submission is
 * checked in a fixed order: method, contact, content, then a hand-rolled UTF-8 decode that turns
 * away text made only of punctuation or blanks.
 */
#include "tests/gateway/sample/FeedbackService.h"

#include <string>

#include "tests/gateway/sample/Replies.h"
#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {
namespace {

using replies::bodyText;

constexpr const char* kMineBanner = "吐槽有奖";
constexpr const char* kFeedbackBanner = "说说你的想法";

// Any ASCII character other than a digit or letter counts, so spaces and control characters pass
// as blanks; above ASCII only the listed ranges count, and U+3000, the ideographic space, falls in
// the CJK range.
bool isPunctuation(char32_t c) {
  if (c < 0x80) return !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
  return (c >= 0x2000 && c <= 0x206F) ||  // general punctuation
         (c >= 0x3000 && c <= 0x303F) ||  // CJK symbols and punctuation
         (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
         (c >= 0xFF5B && c <= 0xFF65);  // full-width forms
}

// Whether the text (UTF-8) holds nothing but punctuation and blanks; a
// malformed byte counts as something else.
bool onlyPunctuation(const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // A continuation byte (0x80–0xBF) as lead gives length 0, so the text is refused.
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > text.size()) return false;
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For "，" (EF BC 8C): 0xEF&0x0F=0xF, then (0xF<<6)|0x3C=0x3FC, then (0x3FC<<6)|0x0C=0xFF0C,
    // which is full-width punctuation.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    if (!isPunctuation(c)) return false;
    at += length;
  }
  // Empty text returns true here, but the caller refuses empty content before calling.
  return true;
}

}  // namespace

void installFeedbackService(SamplePeers& peers) {
  // Installing empties the received feedback, so each install starts with none.
  peers.world.locked([](Json& data) { data["feedback"] = Json::array(); });
  auto& gateway = peers.productGateway;
  gateway.on("user/showfeedbackbanner", [](const GatewayCall& call) {
    const std::string type = bodyText(call, "bannerType");
    if (type == "10") return ProductGatewayServer::envelope("0", "", kMineBanner);
    if (type == "11") return ProductGatewayServer::envelope("0", "", kFeedbackBanner);
    return ProductGatewayServer::envelope("1", "bannerType is unknown", nullptr);
  });
  gateway.on("/user/addfeedback", [&world = peers.world](const GatewayCall& call) {
    const std::string contact = bodyText(call, "contact");
    const std::string content = bodyText(call, "content");
    if (call.raw.method != "POST") return ProductGatewayServer::envelope("1", "feedback is a POST", nullptr);
    if (contact.empty()) return ProductGatewayServer::envelope("1", "contact is missing", nullptr);
    if (content.empty()) return ProductGatewayServer::envelope("1", "content is missing", nullptr);
    // Code "-1" with an empty message, and nothing is stored.
    if (onlyPunctuation(content)) return ProductGatewayServer::envelope("-1", "", nullptr);
    // Appended under the world lock, in arrival order.
    world.locked([&](Json& data) { data["feedback"].push_back({{"contact", contact}, {"content", content}}); });
    return ProductGatewayServer::envelope("0", "", nullptr);
  });
}

}  // namespace mirevo::testing
