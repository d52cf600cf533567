/*
 * Turns XHTML markup into a page outline. It reads the markup into the XML reader's nested
 * dictionary, takes the head's title text, then walks every element dictionary recursively to find
 * anchors. A parse failure, or a root without an html dictionary, gives an empty outline.
 */
#include "Common/XHTMLOutline.h"

#include "Common/XMLReader.h"

namespace mirevo {
namespace {

std::string textOf(const Json& element) {
  // A repeated element arrives as a list rather than a dictionary, so a page with two titles gives
  // an empty title text.
  if (!element.is_object()) return "";
  const auto text = element.find("text");
  return text != element.end() && text->is_string() ? text->get<std::string>() : "";
}

void collectLinks(const Json& element, std::vector<ui::WebLink>& out);

void collectLinksOfChild(const std::string& name, const Json& child, std::vector<ui::WebLink>& out) {
  if (name == "a" && child.is_object()) {
    const auto href = child.find("href");
    // An anchor with no href, or an empty one, is skipped, but its children are still searched
    // below.
    if (href != child.end() && href->is_string() && !href->get<std::string>().empty()) {
      out.push_back({textOf(child), href->get<std::string>()});
    }
  }
  collectLinks(child, out);
}

void collectLinks(const Json& element, std::vector<ui::WebLink>& out) {
  if (!element.is_object()) return;
  for (const auto& [name, child] : element.items()) {
    if (child.is_array()) {
      for (const auto& each : child) collectLinksOfChild(name, each, out);
    } else {
      collectLinksOfChild(name, child, out);
    }
  }
}

}  // namespace

ui::WebPageOutline readXHTMLOutline(const std::string& markup) {
  const auto read = XMLReader::dictionaryForXMLString(markup);
  if (!read) return {};
  const auto html = read->find("html");
  if (html == read->end() || !html->is_object()) return {};
  ui::WebPageOutline outline;
  if (const auto head = html->find("head"); head != html->end() && head->is_object()) {
    if (const auto title = head->find("title"); title != head->end()) outline.title = textOf(*title);
  }
  collectLinks(*html, outline.links);
  return outline;
}

}  // namespace mirevo
