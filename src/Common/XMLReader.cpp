/*
 * Converts an XML text into nested Json dictionaries. pugixml parses the buffer, and readElement
 * walks the tree from the document element down, each call building one element's dictionary.
 * Nesting that runs too deep fails the whole read. Parse errors carry pugixml's status as their
 * code.
 */
#include "Common/XMLReader.h"

#include <pugixml.hpp>

#include <string>

namespace mirevo {
namespace {

// Deeper documents are refused rather than read with unbounded recursion.
constexpr int kMaxDepth = 200;

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

bool readElement(const pugi::xml_node& node, int depth, Json& out) {
  // The root is at depth 0, so at most 201 nested levels are read; a failure anywhere returns
  // false through every caller up to the root.
  if (depth > kMaxDepth) return false;
  out = Json::object();
  for (const auto& attribute : node.attributes()) out[attribute.name()] = attribute.value();
  std::string text;
  for (const auto& child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      // Text pieces on either side of child elements are joined before trimming, so "a <b/> c"
      // stores "a  c" with both inner spaces.
      text += child.value();
      continue;
    }
    if (child.type() != pugi::node_element) continue;
    Json value;
    if (!readElement(child, depth + 1, value)) return false;
    auto existing = out.find(child.name());
    if (existing == out.end()) {
      out[child.name()] = std::move(value);
    } else if (existing->is_array()) {
      existing->push_back(std::move(value));
    } else {
      // A second element of the same name turns the single entry into a two-item list, and later
      // ones append to it. An attribute of that name counts as the first entry.
      Json list = Json::array({std::move(*existing), std::move(value)});
      *existing = std::move(list);
    }
  }
  if (auto value = trimmed(text); !value.empty()) out["text"] = std::move(value);
  return true;
}

}  // namespace

sys::Result<Json> XMLReader::dictionaryForXMLString(std::string_view text) {
  pugi::xml_document document;
  const auto parsed = document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) return sys::Error{kXMLReaderErrorDomain, static_cast<int>(parsed.status), parsed.description()};
  const auto root = document.document_element();
  if (!root) return sys::Error{kXMLReaderErrorDomain, pugi::status_no_document_element, "no document element"};
  Json value;
  if (!readElement(root, 0, value)) {
    return sys::Error{kXMLReaderErrorDomain, pugi::status_internal_error, "document nested too deeply"};
  }
  Json out = Json::object();
  out[root.name()] = std::move(value);
  return out;
}

}  // namespace mirevo
