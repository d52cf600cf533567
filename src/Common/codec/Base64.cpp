/*
 * Wraps nettle's Base64 coder. Each encoder runs one update and a final pass into a buffer sized
 * for the worst case, then shrinks it. The decoder checks the text's shape itself before nettle
 * sees it.
 */
#include "Common/codec/Base64.h"

#include <nettle/base64.h>

namespace mirevo::codec {
namespace {

bool isAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

std::string encodeWith(void (*init)(base64_encode_ctx*), std::string_view bytes) {
  base64_encode_ctx ctx;
  init(&ctx);
  std::string out(BASE64_ENCODE_LENGTH(bytes.size()) + BASE64_ENCODE_FINAL_LENGTH, '\0');
  size_t written = base64_encode_update(&ctx, out.data(), bytes.size(),
                                        reinterpret_cast<const uint8_t*>(bytes.data()));
  written += base64_encode_final(&ctx, out.data() + written);
  out.resize(written);
  return out;
}

}  // namespace

std::string base64Encode(std::string_view bytes) { return encodeWith(&nettle_base64_encode_init, bytes); }

std::string base64UrlEncodeNoPadding(std::string_view bytes) {
  // The url alphabet still pads with "=", and only at the end, so the trailing run is dropped
  // here.
  std::string out = encodeWith(&nettle_base64url_encode_init, bytes);
  while (!out.empty() && out.back() == '=') out.pop_back();
  return out;
}

std::optional<Bytes> base64Decode(std::string_view text) {
  // nettle skips white space and accepts a text cut short; the platform's
  // decoder does neither, so the shape is checked here first.
  if (text.size() % 4 != 0) return std::nullopt;
  // At most two trailing "=" count as padding; an "=" anywhere before them, or a third one, then
  // fails the alphabet check below.
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  for (size_t i = 0; i < text.size() - padding; ++i) {
    if (!isAlphabet(text[i])) return std::nullopt;
  }
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  // The buffer starts at the decoder's upper bound for this length and is cut back to the bytes
  // actually written.
  Bytes out(BASE64_DECODE_LENGTH(text.size()));
  size_t written = out.size();
  if (!base64_decode_update(&ctx, &written, out.data(), text.size(), text.data())) return std::nullopt;
  if (!base64_decode_final(&ctx)) return std::nullopt;
  out.resize(written);
  return out;
}

}  // namespace mirevo::codec
