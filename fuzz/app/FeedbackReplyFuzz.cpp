// Whatever JSON the feedback banner or a feedback reply brings: the banner
// text comes only from an accepted dictionary, a feedback reply always ends
// one of its three ways with a text where one is shown, and the user's
// figures read without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Classes/Login/FeedbackRules.h"
#include "Classes/Login/UserInfoModel.h"
#include "platform/sys/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  namespace rules = feedback_rules;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Json reply = Json::parse(text.begin(), text.end(), nullptr, false);
  if (reply.is_discarded()) return 0;

  if (rules::bannerText(&reply) && !reply.is_object()) std::abort();
  const auto outcome = rules::feedbackOutcome(&reply);
  switch (outcome.kind) {
    case rules::FeedbackOutcome::Kind::ClosingAlert:
    case rules::FeedbackOutcome::Kind::Failure:
      if (!outcome.text || outcome.text->empty()) std::abort();
      break;
    case rules::FeedbackOutcome::Kind::RefusalMessage:
      if (!reply.is_object() || (outcome.text && outcome.text->empty())) std::abort();
      break;
  }
  if (!reply.is_object() && outcome.kind != rules::FeedbackOutcome::Kind::Failure) std::abort();
  (void)UserInfoModel::initWithJsonDictionary(reply);
  return 0;
}
