#pragma once

// What the sample services answer alike: the product gateway's plain
// success and refusal, and a request field's text whichever JSON type the
// client gave it.

#include <string>

#include "tests/gateway/ProductGatewayServer.h"

namespace mirevo::testing::replies {

inline Reply success(const Json& result) { return ProductGatewayServer::envelope("0", "", result); }

inline Reply refuse(const std::string& msg, const std::string& code = "1") {
  return ProductGatewayServer::envelope(code, msg, nullptr);
}

// Ids arrive as text or as numbers; both read as the same text.
inline std::string text(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  if (value.is_number()) return value.dump();
  return "";
}

inline std::string fieldText(const Json& body, const char* key) {
  return body.is_object() ? text(body.value(key, Json())) : "";
}

// A field of the request body that only counts as text.
inline std::string bodyText(const GatewayCall& call, const char* key) {
  if (!call.body || !call.body->is_object()) return {};
  const auto it = call.body->find(key);
  return it != call.body->end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace mirevo::testing::replies
