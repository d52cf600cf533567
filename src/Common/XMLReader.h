#pragma once

#include <string_view>

#include "platform/sys/Error.h"
#include "platform/sys/Json.h"

namespace mirevo {

inline constexpr const char* kXMLReaderErrorDomain = "XMLReaderErrorDomain";

// The XML-to-dictionary reader: every element becomes a dictionary of its
// attributes, its child elements by name (a name seen more than once holds a
// list, in document order) and its trimmed text under "text" when there is
// any. The result is {root name: root dictionary}. No DTD and no entity
// beyond the predefined ones is processed.
class XMLReader {
 public:
  static sys::Result<Json> dictionaryForXMLString(std::string_view text);
};

}  // namespace mirevo
