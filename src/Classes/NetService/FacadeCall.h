#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/QZNetService.h"
#include "platform/sys/Json.h"

namespace mirevo {

// A text argument of a facade operation: none leaves its body field out.
using FacadeText = std::optional<std::string>;

// One facade operation as it goes out: the function id, the body fields in
// the order they are added and the extra query. Sending blocks the calling
// thread (never the main one) and gives the reply value, or the facade's
// fallback result; the operations judge the reply by its "code" alone.
struct FacadeCall {
  std::string functionId;
  Json body = Json::object();
  std::optional<QZNetService::QueryPairs> query;

  explicit FacadeCall(std::string functionIdIn) : functionId(std::move(functionIdIn)) {}

  // A text field; none leaves it out.
  FacadeCall& field(const char* name, const FacadeText& value);
  // A number written as decimal text.
  FacadeCall& field(const char* name, int value);
  // A list (the item lists), carried in the body as a list.
  FacadeCall& list(const char* name, Json items);
  // One pair of the extra query; none is sent as the empty text.
  FacadeCall& queryPair(const char* name, const FacadeText& value);
  // Each value as a body field and then, in the same order, as a query
  // pair: the server reads some operations' values from either.
  FacadeCall& bodyAndQuery(std::initializer_list<std::pair<const char*, const FacadeText*>> values);

  Json send() const;
  // The reply, or nothing where `send` gives the fallback result.
  std::optional<Json> reply() const;
};

// The model of a reply whose "code" is 0 (no "code" counts as 0), made from
// the reply's "result" (null when there is none); else nothing.
template <class Model>
std::shared_ptr<Model> modelOfResult(const Json& reply) {
  if (integerOfValue(valueForKey(reply, "code")) != 0) return nullptr;
  return Model::initWithJsonDictionary(valueForKey(reply, "result"));
}

}  // namespace mirevo
