#pragma once

#include <string_view>

#include "platform/sys/Json.h"

namespace mirevo {

struct NSURLQueryParser {
  // The URL's query (after "?", before any "#") as a dictionary of texts:
  // pieces split at "&", each split at "="; "a=b=c" gives a -> b, a piece
  // without "=" is skipped, a later key replaces an earlier one, nothing is
  // percent-decoded. A URL without a query gives an empty dictionary.
  static Json queryDictionary(std::string_view url);
};

}  // namespace mirevo
