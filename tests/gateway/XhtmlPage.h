#pragma once

#include <string>
#include <string_view>

#include "tests/gateway/LoopbackServer.h"

namespace mirevo::testing {

// The pages the loopback hosts serve: small XHTML documents whose title and
// links the in-app web page's outline reader shows.
std::string escapeXml(std::string_view text);
// A page titled `title` (also its heading) over `body`, already XHTML.
Reply xhtmlPage(const std::string& title, const std::string& body, int status = 200);
// A paragraph holding one link.
std::string xhtmlLink(const std::string& href, const std::string& text);

}  // namespace mirevo::testing
