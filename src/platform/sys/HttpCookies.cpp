/*
 * Decides which cookies of a list a request to a given address would carry. The address is parsed
 * into its security (https or not), a lower-case host and a path, and each cookie is then tested
 * on expiry, secure flag, domain and path. It also tells whether two cookies name the same cookie.
 */
#include "platform/sys/HttpCookies.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace mirevo::sys {
namespace {

struct Address {
  bool secure = false;
  std::string host;  // lower case, without port and brackets
  std::string path;  // "/" when none
};

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::optional<Address> parseAddress(std::string_view url) {
  const size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return std::nullopt;
  const std::string scheme = lowered(url.substr(0, schemeEnd));
  if (scheme != "http" && scheme != "https") return std::nullopt;
  Address address;
  address.secure = scheme == "https";
  std::string_view rest = url.substr(schemeEnd + 3);
  const size_t authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  // A bracketed IPv6 literal; anything after ']', such as a port, is ignored.
  if (authority.starts_with('[')) {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    address.host = lowered(authority.substr(1, close - 1));
  } else {
    address.host = lowered(authority.substr(0, authority.find(':')));
  }
  if (address.host.empty()) return std::nullopt;
  if (authorityEnd != std::string_view::npos && rest[authorityEnd] == '/') {
    std::string_view path = rest.substr(authorityEnd);
    address.path = std::string(path.substr(0, path.find_first_of("?#")));
  } else {
    address.path = "/";
  }
  return address;
}

bool domainMatches(const std::string& host, std::string_view cookieDomain) {
  const bool withSubDomains = cookieDomain.starts_with('.');
  const std::string domain = lowered(withSubDomains ? cookieDomain.substr(1) : cookieDomain);
  if (domain.empty()) return false;
  if (host == domain) return true;
  // ".example.com" matches "example.com" and "shop.example.com" but not "badexample.com";
  // "example.com" without the dot matches only itself. The host is lower case already; the domain
  // is lowered here.
  return withSubDomains && host.size() > domain.size() && host.ends_with(domain) &&
         host[host.size() - domain.size() - 1] == '.';
}

// A path lies under the cookie's path when it equals it or continues it
// after a "/" ("/shop" covers "/shop/cart", not "/shopping").
bool pathMatches(std::string_view path, std::string_view cookiePath) {
  if (cookiePath.empty()) cookiePath = "/";
  if (!path.starts_with(cookiePath)) return false;
  // A cookie path ending in '/', such as "/shop/", covers "/shop/cart" by the prefix test alone.
  return path.size() == cookiePath.size() || cookiePath.ends_with('/') ||
         path[cookiePath.size()] == '/';
}

}  // namespace

std::vector<HttpCookie> cookiesForURL(const std::vector<HttpCookie>& cookies, std::string_view url,
                                      int64_t now) {
  std::vector<HttpCookie> out;
  const auto address = parseAddress(url);
  if (!address) return out;
  for (const auto& cookie : cookies) {
    // An expiry of 0 is a session cookie and never expires here; an expiry equal to `now` already
    // counts as expired.
    if (cookie.expires != 0 && cookie.expires <= now) continue;
    if (cookie.secure && !address->secure) continue;
    if (!domainMatches(address->host, cookie.domain) || !pathMatches(address->path, cookie.path))
      continue;
    out.push_back(cookie);
  }
  return out;
}

bool isSameCookie(const HttpCookie& a, const HttpCookie& b) {
  // Only the domain compares in any case; path and name must match exactly.
  return equalsIgnoringCase(a.domain, b.domain) && a.path == b.path && a.name == b.name;
}

}  // namespace mirevo::sys
