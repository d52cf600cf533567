#pragma once

#include <string>
#include <string_view>

namespace mirevo {

// Digest and escaping extensions of the platform's text class.
struct NSStringMD5 {
  // MD5 of the text's bytes up to the first zero byte, 32 upper-case
  // hexadecimal digits (the product-gateway body signature).
  static std::string MD5String(std::string_view text);
  // UTF-8 percent-escaping that keeps only letters, digits and "-._~".
  static std::string urlEncoding(std::string_view text);
};

}  // namespace mirevo
