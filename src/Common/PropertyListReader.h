#pragma once

#include <string_view>

#include "platform/sys/Error.h"
#include "platform/sys/Json.h"

namespace mirevo {

inline constexpr const char* kPropertyListReaderErrorDomain = "PropertyListReaderErrorDomain";

// Reads an XML property list (<plist> around one value) into a Json value:
// <array> a list, <dict> an object, <string> a text, <integer> and <real>
// numbers, <true/> and <false/>. It reads through the XML-to-dictionary
// reader, which groups child elements by name, so an array or a dictionary
// must hold values of one kind; a list that mixes kinds (whose order the
// grouping would lose) is refused, as is any other element. Texts come
// trimmed of surrounding blanks, as the XML reader gives them.
class PropertyListReader {
 public:
  static sys::Result<Json> read(std::string_view text);
};

}  // namespace mirevo
