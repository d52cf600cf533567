#pragma once

// Checks that secrets never reach the log, also in the forms a reader of the
// log could undo: Base64, percent escapes, and ciphers whose key the logged
// text carries. Tests that use it link the codecs (mirevo_common).

#include <algorithm>
#include <cctype>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common/codec/Base64.h"
#include "Common/codec/UriEscaping.h"
#include "platform/sys/Log.h"

namespace mirevo::testing {

// Every line the log writes while it lives, debug lines included: it turns
// debug logging on, as a developer chasing a fault would.
class LogRecorder {
 public:
  LogRecorder() {
    sys::Log::setDebugEnabledForTesting(true);
    sys::Log::setSinkForTesting([this](sys::Log::Level, const std::string& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~LogRecorder() { sys::Log::setSinkForTesting(nullptr); }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Deciphers `cipher` with `key`, or gives nothing when it does not decipher.
using Decipher = std::function<std::optional<std::string>(std::string_view cipher, std::string_view key)>;

// A cipher whose messages carry their key in front, as `keyLength` bytes.
struct CarriedKeyCipher {
  size_t keyLength = 0;
  Decipher decipher;
};

namespace detail {

inline bool isBase64Character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=' || c == '-' || c == '_';
}

// The bytes of a run of Base64 characters, in either alphabet, also when
// the run was cut short (a clipped log line) or lost its padding.
inline std::optional<std::string> base64Decoded(std::string run) {
  std::replace(run.begin(), run.end(), '-', '+');
  std::replace(run.begin(), run.end(), '_', '/');
  run.erase(std::remove(run.begin(), run.end(), '='), run.end());
  for (size_t cut = 0; cut < 4 && cut < run.size(); ++cut) {
    std::string text = run.substr(0, run.size() - cut);
    while (text.size() % 4 != 0) text.push_back('=');
    if (const auto bytes = codec::base64Decode(text)) return std::string(bytes->begin(), bytes->end());
  }
  return std::nullopt;
}

}  // namespace detail

// Everything a reader could recover from `lines`: each line as written and
// percent-decoded, each Base64 run of eight or more characters decoded, and
// every decoded run deciphered with every key a decoded run carries.
inline std::vector<std::string> recoverableTexts(const std::vector<std::string>& lines,
                                                 const std::vector<CarriedKeyCipher>& ciphers = {}) {
  std::vector<std::string> texts;
  std::vector<std::string> decoded;
  for (const auto& line : lines) {
    for (const std::string& form : {line, codec::unescapeUriComponent(line)}) {
      texts.push_back(form);
      for (size_t i = 0; i < form.size();) {
        size_t end = i;
        while (end < form.size() && detail::isBase64Character(form[end])) ++end;
        if (end - i >= 8) {
          if (auto bytes = detail::base64Decoded(form.substr(i, end - i))) decoded.push_back(std::move(*bytes));
        }
        i = std::max(end, i + 1);
      }
    }
  }
  texts.insert(texts.end(), decoded.begin(), decoded.end());
  for (const auto& cipher : ciphers) {
    for (const auto& carrier : decoded) {
      if (carrier.size() < cipher.keyLength + 8) continue;
      const std::string key = carrier.substr(0, cipher.keyLength);
      for (const auto& body : decoded) {
        for (const std::string_view part : {std::string_view(body), std::string_view(body).substr(
                                                                        std::min(body.size(), cipher.keyLength))}) {
          if (auto plain = cipher.decipher(part, key)) texts.push_back(std::move(*plain));
        }
      }
    }
  }
  return texts;
}

// The secrets that appear in any text a reader could recover from `lines`.
inline std::vector<std::string> secretsInLog(const std::vector<std::string>& lines,
                                             const std::vector<std::string>& secrets,
                                             const std::vector<CarriedKeyCipher>& ciphers = {}) {
  const auto texts = recoverableTexts(lines, ciphers);
  std::vector<std::string> found;
  for (const auto& secret : secrets) {
    if (secret.empty()) continue;
    const bool seen = std::any_of(texts.begin(), texts.end(),
                                  [&](const std::string& text) { return text.find(secret) != std::string::npos; });
    if (seen) found.push_back(secret);
  }
  return found;
}

}  // namespace mirevo::testing
