/*
 * Turns a reply into the agreement's web page only when login_rules accepts the reply and finds an
 * agreement address in it; for any other reply state, or no address, it gives null.
 */
#include "Classes/Login/AgreementPage.h"

#include "Classes/Login/LoginView/LoginRules.h"

namespace mirevo {

std::shared_ptr<WebViewController> agreementPageForReply(const Json* reply) {
  if (login_rules::replyState(reply) != login_rules::ReplyState::Accepted) return nullptr;
  const auto address = login_rules::agreementAddress(*reply);
  if (!address) return nullptr;
  auto page = std::make_shared<WebViewController>();
  page->url = *address;
  page->setTitle("用户协议");
  page->isJsTransfer = true;
  page->hidesBottomBarWhenPushed = true;
  return page;
}

}  // namespace mirevo
