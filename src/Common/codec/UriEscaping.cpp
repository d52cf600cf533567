#include "Common/codec/UriEscaping.h"

#include <cstdint>

#include "Common/codec/Digest.h"

namespace mirevo::codec {
namespace {

bool isAsciiAlnum(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The text of a numeric reference ("&#" and decimal digits); any other value
// becomes a blank, as the system always did.
std::string_view numericReference(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');  // at most four digits reach here
  switch (value) {
    case 123: return "{";
    case 125: return "}";
    case 133: return "...";
    case 146: return "'";
    case 147:
    case 148: return "\"";
    case 151: return "-";
    default: return " ";
  }
}

// The decoded text of a run "&...;" closed by its ";", or the run unchanged.
std::string decodeRun(std::string_view run) {
  // run includes the leading "&" and the closing ";"
  const std::string_view name = run.substr(1, run.size() - 2);
  if (name == "amp") return "&";
  if (name == "lt") return "<";
  if (name == "gt") return ">";
  if (name == "nbsp") return " ";
  if (name == "quot") return "\"";
  if (!name.empty() && name[0] == '#') {
    const std::string_view digits = name.substr(1);
    bool allDigits = true;
    for (char c : digits) allDigits = allDigits && c >= '0' && c <= '9';
    if (allDigits) return std::string(numericReference(digits));
  }
  return std::string(run);
}

}  // namespace

std::string percentEscape(std::string_view text, std::string_view unreserved) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    if (isAsciiAlnum(c) || unreserved.find(c) != std::string_view::npos) {
      out.push_back(c);
    } else {
      const auto byte = static_cast<uint8_t>(c);
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    }
  }
  return out;
}

std::string escapeUriComponent(std::string_view text) { return percentEscape(text, "-._~"); }

std::string unescapeUriComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hexDigitValue(text[i + 1]);
      const int low = hexDigitValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string escapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '"': out += "&quot;"; break;
      case '>': out += "&gt;"; break;
      case '<': out += "&lt;"; break;
      case ' ': out += "&nbsp;"; break;
      case '&': out += "&amp;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string unescapeHtml(std::string_view text) {
  // One pass with at most one open run, which begins at an "&". A run that
  // grows to seven characters without its ";" cannot be a reference the
  // system knows and is copied as it stands.
  std::string out;
  out.reserve(text.size());
  size_t runStart = std::string_view::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool open = runStart != std::string_view::npos;
    if (c == '&') {
      if (open) out.append(text.substr(runStart, i - runStart));
      runStart = i;
    } else if (c == ';') {
      if (open) {
        out += decodeRun(text.substr(runStart, i - runStart + 1));
        runStart = std::string_view::npos;
      } else {
        out.push_back(c);
      }
    } else if (open) {
      if (i - runStart + 1 >= 7) {
        out.append(text.substr(runStart, i - runStart + 1));
        runStart = std::string_view::npos;
      }
    } else {
      out.push_back(c);
    }
  }
  if (runStart != std::string_view::npos) out.append(text.substr(runStart));
  return out;
}

}  // namespace mirevo::codec
