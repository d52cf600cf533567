#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/QZModel.h"
#include "platform/sys/Error.h"
#include "platform/sys/Json.h"

namespace mirevo {

// A model a list reply is read into: one JSON object in, one model out.
template <class Model>
concept JsonDictionaryModel = requires(const Json& dic) {
  { Model::initWithJsonDictionary(dic) } -> std::convertible_to<std::shared_ptr<Model>>;
};

// The synchronous service facade: each call sends one main-gateway operation
// and blocks its thread until the reply, a failure or the time-out. The
// function id and the body travel in the address, the signature and the
// client parameters in a POST form. Stateless; any thread but the main one,
// which never waits for the network: started there, a request is refused
// with the fallback result.
class QZNetService {
 public:
  // The extra query of an operation, in order ("pin" and the user's pin).
  using QueryPairs = std::vector<std::pair<std::string, std::string>>;

  static constexpr double kTimeoutSeconds = 30;

  // What a call gives when no reply could be read: {"code":1,"reason":"网络问题"}.
  static Json fallbackResult();

  // Sends `functionId` with the body parameters (an object of JSON values,
  // or null for none) and the extra query; the reply value, never nothing.
  // `error` (may be null) receives the HTTP client's error of a failed
  // transfer and is left alone otherwise. `showHUD` shows nothing.
  static Json requestWithFunctionId(const std::string& functionId, const Json& body,
                                    const std::optional<QueryPairs>& additionalParams,
                                    bool showHUD, std::optional<sys::Error>* error);

  // The same request, with nothing where the call above gives the fallback
  // result: no reply, or one that does not parse. A caller that must tell a
  // failure from a reply that came asks this one.
  static std::optional<Json> replyToFunctionId(const std::string& functionId, const Json& body,
                                               const std::optional<QueryPairs>& additionalParams,
                                               std::optional<sys::Error>* error);

  // Sends a POST form of `parameters` (an object of texts, or null) to `url`
  // as it stands and reads the reply: with `jsonGlobalWrapper` any JSON value
  // is a result, without it only an object or a list.
  static Json requestUrl(const std::string& url, const Json& parameters, bool showHUD,
                         bool jsonGlobalWrapper, std::optional<sys::Error>* error);
  // The same, with nothing in place of the fallback result.
  static std::optional<Json> replyToUrl(const std::string& url, const Json& parameters, bool jsonGlobalWrapper,
                                        std::optional<sys::Error>* error);

  // "body=" and the body parameters as one JSON object, written by the one
  // JSON writer: texts quoted and escaped, lists as lists.
  static std::string parametersToBodyURL(const Json& body);

  // The request address: the main-gateway address, the function id, "&" (or
  // "?" when the address does not end in "?functionId="), "body=" and the
  // body's JSON text, then each extra pair; every name and value
  // percent-encoded once as a URI component.
  static std::string requestAddress(const std::string& functionId, const std::string& bodyJson,
                                    const std::optional<QueryPairs>& additionalParams);

  // The reply value of a reply text, or nothing when it does not parse (or
  // is null); see `requestUrl` for `jsonGlobalWrapper`.
  static std::optional<Json> readReply(std::string_view text, bool jsonGlobalWrapper);

  // A list reply as models: the elements of "result" when the integer value
  // of "code" is 0 (also when there is no "code"), and `totalNum` from the
  // top-level "count" whatever the code. Nothing, or a value that is no
  // object, gives an empty list; `replied` says whether there was a reply.
  // Does no I/O: any thread.
  template <JsonDictionaryModel Model>
  static QZNetJsonResponse<Model> getListWith(const std::optional<Json>& reply) {
    QZNetJsonResponse<Model> response;
    std::vector<std::shared_ptr<Model>> items;
    response.replied = reply.has_value();
    if (reply) {
      if (integerOfValue(valueForKey(*reply, "code")) == 0) {
        if (const Json& result = valueForKey(*reply, "result"); result.is_array()) {
          for (const Json& element : result) items.push_back(Model::initWithJsonDictionary(element));
        }
      }
      response.totalNum = countOf(*reply);
    }
    response.itemArray = std::move(items);
    return response;
  }

  // The integer value of a reply's top-level "count", held within 32 bits.
  static int32_t countOf(const Json& reply);
};

}  // namespace mirevo
