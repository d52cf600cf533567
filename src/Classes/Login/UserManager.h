#pragma once

#include <memory>
#include <string>

#include "loginlib/VQLoginClientService.h"
#include "loginlib/VQLoginCustomInfo.h"
#include "loginlib/VQLoginDelegates.h"

namespace mirevo {

// The application's session with the login library: it describes the
// application to the library, owns the library's client for the process
// and, at launch, restores a stored login. The session set-up after a login
// (user model, pin storage, profile refresh) and the maker-account login
// itself belong to the login screens. Used on the main thread.
class UserManager : public VQLoginVerificationProtocol,
                    public VQLoginRefreshAuthCodeProtocol,
                    public VQLoginRefreshTGTProtocol,
                    public VQLoginJumpTokenProtocol,
                    public VQLoginQZWXLoginProtocol,
                    public VQLoginQZQQLoginProtocol,
                    public VQLoginBackToAppProtocol,
                    public std::enable_shared_from_this<UserManager> {
 public:
  static UserManager& sharedUserManager();

  // The description handed to the library, made once: appID 121, "apple",
  // the system and short versions, the screen in pixels, "Mirevo", the
  // delivery address of the moment and a new UUID without dashes.
  const VQLoginCustomInfo& customInfo() const { return customInfo_; }
  const std::shared_ptr<VQLoginClientService>& loginService() const { return loginService_; }

  // The launch check: with a stored user and a ticket not yet expired, the
  // session counts as logged in (the ticket's pin becomes the user name,
  // or a ticket due for renewal is renewed) and the answer is YES.
  bool checkSdkAutoLogin();

  // YES once a login holds in this run.
  bool isLogged = false;
  // The signed-in user's name: the ticket's pin.
  std::string userName;
  // The push token the request layer sends; nothing sets it.
  std::string deviceToken;

  struct PrivateTag {};
  explicit UserManager(PrivateTag);
  static std::shared_ptr<UserManager> makeSharedInstance();

 private:
  static VQLoginCustomInfo makeCustomInfo();

  VQLoginCustomInfo customInfo_;
  std::shared_ptr<VQLoginClientService> loginService_;
};

}  // namespace mirevo
