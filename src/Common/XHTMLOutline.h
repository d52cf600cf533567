#pragma once

#include <string>

#include "platform/ui/WebView.h"

namespace mirevo {

// The title and links of an XHTML page, read with the XML reader: the
// text of html/head/title and every "a" element with an "href", in
// document order within each parent. Markup that is not well-formed XML
// (plain HTML) outlines as nothing.
ui::WebPageOutline readXHTMLOutline(const std::string& markup);

}  // namespace mirevo
