/*
 * Builds a facade request by chaining calls that each add to the body or the query and return the
 * same call. The request is then sent through QZNetService, and the fallback result stands in when
 * no reply comes.
 */
#include "Classes/NetService/FacadeCall.h"

namespace mirevo {

FacadeCall& FacadeCall::field(const char* name, const FacadeText& value) {
  if (value) body[name] = *value;
  return *this;
}

FacadeCall& FacadeCall::field(const char* name, int value) {
  body[name] = std::to_string(value);
  return *this;
}

FacadeCall& FacadeCall::list(const char* name, Json items) {
  body[name] = std::move(items);
  return *this;
}

FacadeCall& FacadeCall::queryPair(const char* name, const FacadeText& value) {
  // Made on the first pair, so a call without pairs sends no query.
  if (!query) query.emplace();
  query->emplace_back(name, value.value_or(""));
  return *this;
}

FacadeCall& FacadeCall::bodyAndQuery(
    std::initializer_list<std::pair<const char*, const FacadeText*>> values) {
  // Each pointer must be non-null; all body fields go in before any query pair.
  for (const auto& [name, value] : values) field(name, *value);
  for (const auto& [name, value] : values) queryPair(name, *value);
  return *this;
}

Json FacadeCall::send() const {
  // The operations judge replies by their "code"; a transport error only
  // ever shows as the fallback result.
  return reply().value_or(QZNetService::fallbackResult());
}

std::optional<Json> FacadeCall::reply() const {
  // The error detail is dropped; only whether a reply came counts.
  std::optional<sys::Error> ignored;
  return QZNetService::replyToFunctionId(functionId, body, query, &ignored);
}

}  // namespace mirevo
