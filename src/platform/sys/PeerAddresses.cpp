/*
 * Enforces the rule that plain-http peer addresses may only name this machine. The host is parsed
 * with libcurl's URL parser, lower-cased and compared with the loopback names. The environment
 * scan applies this check to every MIREVO_*_URL entry, collecting and logging each refusal.
 */
#include "platform/sys/PeerAddresses.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

#include "platform/sys/HttpClient.h"
#include "platform/sys/Log.h"

namespace mirevo::sys {
namespace {

constexpr std::string_view kPrefix = "MIREVO_";
constexpr std::string_view kSuffix = "_URL";

// The host of an http address, as the HTTP client will read it; nothing
// when it does not parse.
std::optional<std::string> hostOf(std::string_view address) {
  // The handle is freed by curl_url_cleanup on every return path.
  std::unique_ptr<CURLU, void (*)(CURLU*)> url(curl_url(), curl_url_cleanup);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(address).c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  char* host = nullptr;
  // The host string is allocated by libcurl, copied, then released with curl_free.
  if (curl_url_get(url.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return std::nullopt;
  std::string text = host;
  curl_free(host);
  // Lower-cased so "LOCALHOST" passes too; an IPv6 host comes back in brackets, hence the
  // comparison with "[::1]".
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

std::optional<std::string> PeerAddresses::plainHttpRefusal(std::string_view address) {
  if (address.size() < 7 || !equalsIgnoringCase(address.substr(0, 7), "http://")) return std::nullopt;
  const auto host = hostOf(address);
  if (host && (*host == "127.0.0.1" || *host == "[::1]" || *host == "localhost")) return std::nullopt;
  return "plain http is refused for a peer other than 127.0.0.1, ::1 or localhost; use https";
}

std::vector<std::string> PeerAddresses::refusedInEnvironment(char** environment) {
  std::vector<std::string> refused;
  // A null environment gives no refusals; entries without '=' are skipped.
  for (char** entry = environment; entry && *entry; ++entry) {
    const std::string_view line(*entry);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, equals);
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) continue;
    const std::string_view address = line.substr(equals + 1);
    if (const auto why = plainHttpRefusal(address)) {
      refused.push_back(std::string(name.substr(kPrefix.size())) + " = " + std::string(address) + ": " + *why);
      Log::error("settings", refused.back());
    }
  }
  return refused;
}

}  // namespace mirevo::sys
