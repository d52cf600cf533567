#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/sys/HttpClient.h"

namespace mirevo::sys {

// The cookies of `cookies` that a request to `url` would carry, in list
// order: the host equals the cookie's domain (a domain written with a
// leading "." also matches its sub-domains; any case), the path lies under
// the cookie's path, a secure cookie only over https, and the cookie has not
// expired at `now` (seconds since 1970). An address that is not http or
// https matches nothing.
std::vector<HttpCookie> cookiesForURL(const std::vector<HttpCookie>& cookies, std::string_view url,
                                      int64_t now);

// Whether `a` and `b` name the same cookie: the same domain, path and name.
bool isSameCookie(const HttpCookie& a, const HttpCookie& b);

}  // namespace mirevo::sys
