#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes/Login/QZBackView.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/Reachability.h"
#include "platform/ui/ViewController.h"

namespace mirevo {

// A protocol without operations; nothing sets or reads it.
class QZLoginDelegate {
 public:
  virtual ~QZLoginDelegate() = default;
};

// The bind-phone overlay, one for the process: the screen dims and the
// panel flies in with the phone number and SMS-code form. Confirming binds
// the number to the login library's maker account on the product gateway
// ("login/bindMobilePin"); then the account takes the number, counts as a
// maker-account login for this run, "LoginSuccess" is posted, the overlay
// flies out and the opener's block runs. The SMS-code countdown is shared
// with the login overlay. Main thread only.
class QzLoginView : public ui::View, public QZBackViewDelegate {
 public:
  using Block = std::function<void()>;

  static QzLoginView& shareInstance();
  static std::shared_ptr<QzLoginView> makeSharedInstance();
  explicit QzLoginView(const ui::Rect& frame);

  // Shows the overlay on top of `controller`'s view; its navigation bar is
  // left as it is.
  void addSelfToVC(const std::shared_ptr<ui::ViewController>& controller, Block telSuccessBlock);

  std::shared_ptr<QZBackView> back;
  std::weak_ptr<QZLoginDelegate> delegate;
  Block telBlock;

  void comeIn();
  void goOut();
  void tapDown();

  // The panel's taps.
  void getCodeDown() override;
  void telLoginDown() override;

  // The field of that tag in the form.
  std::shared_ptr<ui::TextField> field(int tag) const;

 private:
  using ReplyHandler = std::function<void(QzLoginView& self, const Json* reply)>;
  // Sends a product-gateway GET; the handler gets the reply (none after a
  // transport failure) while the overlay exists.
  void send(const std::string& functionId, Json params, ReplyHandler handler);
  bool probeHostReachable() const;
  std::string fieldText(int tag) const;
  void finishBinding(const std::string& phone);

  std::shared_ptr<ui::View> dimming_;
  std::shared_ptr<BrisaNetWork> brisaNetWork_;
  std::shared_ptr<sys::Reachability> probe_;
  // The binding writes the account: a second confirm waits for its reply.
  bool bindRunning_ = false;
};

}  // namespace mirevo
