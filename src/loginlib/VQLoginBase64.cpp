/*
 * Base64 for the login library, in the standard or the URL-safe alphabet. encodeGroups fills a
 * string that starts out as all "=" from two compile-time pair tables. vqlogin_base64_encode then
 * strips the padding and adds line breaks as the flags ask. Decoding first filters the input down
 * to alphabet symbols and hands them to nettle's decoder. The class methods only forward to the
 * two free functions.
 */
#include "loginlib/VQLoginBase64.h"

#include <nettle/base64.h>

#include <array>
#include <cstring>

namespace mirevo {
namespace {

// Width of each wrapped line; the last line may be shorter.
constexpr size_t kLineLength = 76;

bool isSymbol(unsigned char c, bool urlSafe) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return urlSafe ? (c == '-' || c == '_') : (c == '+' || c == '/');
}

constexpr char kStandardAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlSafeAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Every 12-bit half of a 3-byte group as its two characters, so a group
// takes two look-ups rather than four: the login message is encoded on
// every exchange.
using PairTable = std::array<std::array<char, 2>, 4096>;

constexpr PairTable pairTable(const char* alphabet) {
  PairTable table{};
  // Entry i holds the characters of its upper and lower six bits: i = 0x041 gives alphabet[1]
  // twice, "BB".
  for (size_t i = 0; i < table.size(); ++i) table[i] = {alphabet[i >> 6], alphabet[i & 63]};
  return table;
}

// Built at compile time, so no table is filled at start-up or shared as mutable state.
constexpr PairTable kStandardPairs = pairTable(kStandardAlphabet);
constexpr PairTable kUrlSafePairs = pairTable(kUrlSafeAlphabet);

// One pass over whole 3-byte groups, then the tail with its "=" padding.
std::string encodeGroups(const uint8_t* bytes, size_t length, bool urlSafe) {
  const PairTable& pairs = urlSafe ? kUrlSafePairs : kStandardPairs;
  const char* alphabet = urlSafe ? kUrlSafeAlphabet : kStandardAlphabet;
  // The length is rounded up to whole 4-character groups and pre-filled with "=", so the tail
  // writes only its data characters: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  std::string encoded((length + 2) / 3 * 4, '=');
  char* out = encoded.data();
  size_t i = 0;
  for (; i + 3 <= length; i += 3, out += 4) {
    const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    std::memcpy(out, pairs[group >> 12].data(), 2);
    std::memcpy(out + 2, pairs[group & 0xFFF].data(), 2);
  }
  if (const size_t left = length - i; left > 0) {
    // The missing byte is taken as zero. One left-over byte writes two characters and keeps "==",
    // two write three and keep "=".
    const uint32_t group = (uint32_t{bytes[i]} << 16) | (left == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
    out[0] = alphabet[group >> 18];
    out[1] = alphabet[(group >> 12) & 63];
    if (left == 2) out[2] = alphabet[(group >> 6) & 63];
  }
  return encoded;
}

}  // namespace

std::string vqlogin_base64_encode(const uint8_t* bytes, size_t length, int flags) {
  // A null pointer or an empty input gives an empty string, not an error.
  if (length == 0 || bytes == nullptr) return {};
  std::string encoded = encodeGroups(bytes, length, (flags & kVQLoginBase64URLSafe) != 0);
  if (flags & kVQLoginBase64NoPadding) {
    while (!encoded.empty() && encoded.back() == '=') encoded.pop_back();
  }
  // Both the message and the token flag sets include OneLine, so they never reach the wrapping
  // below.
  if (flags & kVQLoginBase64OneLine) return encoded;

  const char* lineBreak = (flags & kVQLoginBase64CRLF) ? "\r\n" : "\n";
  std::string lines;
  // Two extra bytes per full line, enough for a CR LF break.
  lines.reserve(encoded.size() + encoded.size() / kLineLength * 2);
  for (size_t i = 0; i < encoded.size(); i += kLineLength) {
    if (i > 0) lines += lineBreak;
    // A count past the end takes only what is left, which makes the last line shorter.
    lines.append(encoded, i, kLineLength);
  }
  return lines;
}

VQLoginBytes vqlogin_base64_decode(const char* text, size_t length, int flags) {
  if (text == nullptr) return {};
  if (length == SIZE_MAX) length = std::strlen(text);
  const bool urlSafe = (flags & kVQLoginBase64URLSafe) != 0;
  std::string symbols;
  symbols.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) return {};
    if (isSymbol(c, urlSafe)) symbols.push_back(static_cast<char>(c));
  }
  // A text of only skipped bytes (padding, spaces) gives empty data before nettle is set up.
  if (symbols.empty()) return {};

  base64_decode_ctx ctx;
  if (urlSafe) {
    base64url_decode_init(&ctx);
  } else {
    base64_decode_init(&ctx);
  }
  // BASE64_DECODE_LENGTH is an upper bound; n starts as that room and the decoder sets it to the
  // bytes actually written, which the resize keeps.
  VQLoginBytes out(BASE64_DECODE_LENGTH(symbols.size()));
  size_t n = out.size();
  // When nettle rejects the symbols, everything decoded so far is discarded.
  if (!base64_decode_update(&ctx, &n, out.data(), symbols.size(), symbols.data())) return {};
  // No final check: left-over symbols that do not make a whole byte are dropped.
  out.resize(n);
  return out;
}

std::string VQLoginBase64::base64StringFromData(const VQLoginBytes& data, int flags) {
  return vqlogin_base64_encode(data.data(), data.size(), flags);
}

VQLoginBytes VQLoginBase64::dataFromBase64String(std::string_view text, int flags) {
  return vqlogin_base64_decode(text.data(), text.size(), flags);
}

}  // namespace mirevo
