#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Common/NetworkCommon/RequestSetupModel.h"
#include "platform/sys/Json.h"

namespace mirevo {

// The requests of the order confirmation pages to the main gateway, and how
// their replies read. Every request carries the login session's pin, in
// the place its page puts it.
struct OrderConfirmRequests {
  enum class PinPlace { AdditionalField, Body };

  // A POST of `functionId` with the body and the pin; none without a login
  // session, so a page then sends nothing.
  static std::shared_ptr<RequestSetupModel> make(const std::string& functionId, Json body, PinPlace pinPlace);

  // A reply: none arrived (or it is no object), the server refused it
  // ("code" other than the text "0"), or it was accepted.
  struct Reply {
    enum class Kind { NoReply, Refused, Accepted };
    Kind kind = Kind::NoReply;
    std::string msg;  // the server's "msg" of a refusal
    Json result;      // the "result" of an accepted reply
  };
  static Reply read(const std::optional<Json>& components);
};

}  // namespace mirevo
