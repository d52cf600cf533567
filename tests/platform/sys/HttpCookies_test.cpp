/*
 * Checks that cookiesForURL picks cookies for an address by host, path, scheme and expiry against
 * one fixed clock, and that isSameCookie compares cookies by name, domain and path but not by
 * value. The cookie builder gives every cookie the value "v", and namesFor reduces a selection to
 * its names in the order cookiesForURL returns them.
 */
#include "platform/sys/HttpCookies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirevo::sys {
namespace {

// Fixed current time for every lookup: a cookie expiring exactly at kNow is dropped while one at
// kNow + 1 is kept, and an expiry of 0 leaves a cookie selected.
constexpr int64_t kNow = 1'700'000'000;

HttpCookie cookie(std::string name, std::string domain, std::string path = "/", bool secure = false,
                  int64_t expires = 0) {
  HttpCookie c;
  c.name = std::move(name);
  c.value = "v";
  c.domain = std::move(domain);
  c.path = std::move(path);
  c.secure = secure;
  c.expires = expires;
  return c;
}

// Because the names keep cookiesForURL's order, each expected list also checks that selected
// cookies come back in their input order.
std::vector<std::string> namesFor(const std::vector<HttpCookie>& list, const std::string& url) {
  std::vector<std::string> names;
  for (const auto& c : cookiesForURL(list, url, kNow)) names.push_back(c.name);
  return names;
}

TEST(HttpCookies, CookiesForAnAddressGoByDomainPathSchemeAndExpiry) {
  const std::vector<HttpCookie> list{
      cookie("host", "gw.mirevo.com"),
      cookie("wide", ".mirevo.com"),
      cookie("other", "shop.mirevo.com"),
      cookie("shop", "gw.mirevo.com", "/shop"),
      cookie("shopDir", "gw.mirevo.com", "/shop/"),
      cookie("secure", "gw.mirevo.com", "/", true),
      cookie("expired", "gw.mirevo.com", "/", false, kNow),
      cookie("later", "gw.mirevo.com", "/", false, kNow + 1),
      cookie("ip", "127.0.0.1"),
  };
  struct Case {
    const char* url;
    std::vector<std::string> names;
  };
  // "/shop" matches "/shop" and "/shop/cart" but not "/shopping", so paths match on segment
  // boundaries. ".mirevo.com" covers the bare domain and deeper hosts, while "gw.mirevo.com"
  // matches only that host, in any letter case. Secure cookies need https, and other schemes, a
  // missing scheme or an empty host select nothing.
  const Case cases[] = {
      {"http://gw.mirevo.com/client.action?functionId=x", {"host", "wide", "later"}},
      {"https://GW.Mirevo.com:8443/", {"host", "wide", "secure", "later"}},
      {"http://user@gw.mirevo.com/shop", {"host", "wide", "shop", "later"}},
      {"http://gw.mirevo.com/shop/cart", {"host", "wide", "shop", "shopDir", "later"}},
      {"http://gw.mirevo.com/shopping", {"host", "wide", "later"}},
      {"http://gw.mirevo.com", {"host", "wide", "later"}},
      {"http://mirevo.com/", {"wide"}},
      {"http://evilmirevo.com/", {}},
      {"http://a.gw.mirevo.com/", {"wide"}},
      {"http://127.0.0.1:8080/client.action", {"ip"}},
      {"ftp://gw.mirevo.com/", {}},
      {"gw.mirevo.com/", {}},
      {"http:///", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(namesFor(list, c.url), c.names) << c.url;
}

TEST(HttpCookies, SameCookieMeansSameDomainPathAndName) {
  const HttpCookie a = cookie("n", "gw.mirevo.com", "/a");
  HttpCookie otherValue = a;
  otherValue.value = "changed";
  EXPECT_TRUE(isSameCookie(a, otherValue));
  EXPECT_TRUE(isSameCookie(a, cookie("n", "GW.mirevo.com", "/a")));
  EXPECT_FALSE(isSameCookie(a, cookie("n", "gw.mirevo.com", "/b")));
  EXPECT_FALSE(isSameCookie(a, cookie("m", "gw.mirevo.com", "/a")));
  // A leading dot makes the domain count as different, although letter case does not.
  EXPECT_FALSE(isSameCookie(a, cookie("n", ".gw.mirevo.com", "/a")));
}

}  // namespace
}  // namespace mirevo::sys
