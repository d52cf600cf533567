#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sys/Error.h"
#include "platform/sys/Json.h"
#include "platform/sys/Settings.h"

namespace mirevo {

// The product gateway's address; a function id is appended to it.
extern const sys::Setting kProductGatewayUrl;

// One request to the product gateway: which operation, with which parameters
// and extra fields, by which method, within which time-out, and whom to call
// back. Filled by its caller before the start and only read afterwards,
// except for the two callbacks, which the client sets at the start.
class BrisaRequestSetup {
 public:
  // The parsed reply (an object or an array), or the error that ended the
  // request; exactly one of the two.
  using FinishBlock = std::function<void(const sys::Result<Json>& outcome)>;
  using CancelBlock = std::function<void()>;

  BrisaRequestSetup();
  virtual ~BrisaRequestSetup() = default;

  // Base address. One ending in "?functionId=" gets the function id appended;
  // any other is used unchanged (a full address of another service).
  std::string serverURL;
  // Extra HTTP headers: an object of header name to text, or null for none.
  Json requestHeader;
  // The operation's parameters: travel as the JSON text of "body", are signed
  // on POST and are part of the request key.
  Json params = Json::object();
  // "POST" (exactly) sends a signed form; anything else a GET.
  std::string reqeustMethod = "GET";
  std::string functionId;
  // Further top-level fields beside "body": an object, or null for none.
  Json specialParams;
  FinishBlock finishBlock;
  // Kept but never invoked: cancellation is silent.
  CancelBlock cancelBlock;
  // 0 also means 30 seconds.
  double timeOutSeconds = 30.0;
  // On: the signed-in account's pin goes as "mrvPin", and empty parameters
  // still send "body" as "{}".
  bool isMrvService = true;
};

// The description callers make.
class BrisaRequestSetupModel : public BrisaRequestSetup {
 public:
  static std::shared_ptr<BrisaRequestSetupModel> model() {
    return std::make_shared<BrisaRequestSetupModel>();
  }
};

}  // namespace mirevo
