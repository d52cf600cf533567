#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ProgressTask.h"

namespace mirevo {

// The object a loading look belongs to: the delegate layer's HTTP driver or
// the main-gateway client. Compared by identity. A tap on the spinner of a
// handle's loading look sends `putup` and then `cancel` to the handle when
// it answers them (the driver answers both).
class WaitDialogHandle {
 public:
  virtual ~WaitDialogHandle() = default;
  virtual bool answersPutup() const { return false; }
  virtual void putup() {}
  virtual bool answersCancel() const { return false; }
  virtual void cancel() {}
};

// The one dialog for the passing states of work: loading (the spinner alone
// below the navigation bar), finished and failed (a picture and a message in
// a dark box for about a second, then a fade). A loading look may belong to
// a request, which alone can end it. Main thread only.
class WaitDialog : public ui::ProgressOverlayDelegate, public std::enable_shared_from_this<WaitDialog> {
 public:
  static constexpr const char* kFinishImage = "37x-Checkmark.png";
  static constexpr const char* kFailImage = "37x-Failmark.png";
  // The loading look leaves the navigation bar free.
  static constexpr double kLoadingTop = 64;
  // A request's end hides the loading look this much later.
  static constexpr double kEndOfRequestHideDelay = 0.5;

  static WaitDialog& sharedWaitDialog();

  WaitDialog() = default;
  ~WaitDialog() override;
  WaitDialog(const WaitDialog&) = delete;
  WaitDialog& operator=(const WaitDialog&) = delete;

  // Loading look; without a text the label becomes the localized "Loading"
  // and "..." (the spinner shows alone either way).
  void startLoading(const std::optional<std::string>& text = std::nullopt);
  void startLoading(const std::optional<std::string>& text, const ui::Rect& frame);
  // Only when no request owns the loading look: it then belongs to `handle`,
  // and a tap on it cancels the request unless it is not `cancellable`.
  void startLoading(const std::optional<std::string>& text, const std::shared_ptr<WaitDialogHandle>& handle);
  void startLoading(const std::optional<std::string>& text, const std::shared_ptr<WaitDialogHandle>& handle,
                    bool cancellable);
  void endLoading();
  // Ends the loading look of `handle` (none matches none); others are ignored.
  void endLoading(const std::shared_ptr<WaitDialogHandle>& handle, bool animation);
  // Only when no request owns the loading look: it then belongs to `target`,
  // and a tap on the spinner runs `selector` when `canCancel`.
  void startQZNetworkLoading(const std::optional<std::string>& text, const std::shared_ptr<WaitDialogHandle>& target,
                             std::function<void()> selector, bool canCancel);
  void endQZNetworkLoadingWithTarget(const std::shared_ptr<WaitDialogHandle>& target);
  // Ends the dialog unless a request owns it.
  void hide();

  void showFinishDialogWithMsg(const std::optional<std::string>& message);
  void showFinishDialogWithMsg(const std::optional<std::string>& message, const ui::Rect& frame);
  void showFailDialogWithMsg(const std::optional<std::string>& message);
  void showFailDialogWithMsg(const std::optional<std::string>& message, const ui::Rect& frame);
  void showFailDialogWithTitle(const std::optional<std::string>& title, const std::optional<std::string>& detail);
  void showFailDialogWithTitle(const std::optional<std::string>& title, const std::optional<std::string>& detail,
                               const std::optional<ui::Image>& image);

  // Each look shown gets the next number: this is the newest look's.
  uint64_t currentLook() const { return currentLook_; }
  // Ends the loading look numbered `look` while it is the loading look up,
  // as `endLoading` would: a message shown over it meanwhile then goes in
  // its turn. A later loading look, or one a request owns, stays.
  void endLoadingLook(uint64_t look);

  // The overlay's loading flag; off when there is no overlay.
  bool isLoading() const;
  void setLoading(bool loading);

  // The message countdown, run by the overlay on its task thread: about one
  // second of progress in steps of 0.01 every 10 ms.
  static void myProgressTask(ui::ProgressTask& task);

  // A tap in the overlay's box.
  void didTapWaitDialog();
  void didTapBox(ui::ProgressOverlay&) override { didTapWaitDialog(); }
  void hudWasHidden(ui::ProgressOverlay& overlay) override;

  // The overlay in use and the owner of the loading look, for inspection.
  const std::shared_ptr<ui::ProgressOverlay>& HUDialog() const { return HUDialog_; }
  const std::shared_ptr<WaitDialogHandle>& networkHandle() const { return networkHandle_; }

 private:
  struct Look {
    bool loading = true;
    std::optional<ui::Rect> frame;  // the look's own frame unless given
    std::string label;
    std::optional<ui::Image> image;
    std::optional<std::string> details;  // kept from before unless given

    static Look loadingLook(std::string label, std::optional<ui::Rect> frame = std::nullopt) {
      Look look;
      look.frame = frame;
      look.label = std::move(label);
      return look;
    }
    static Look messageLook(std::string label, std::optional<ui::Image> image,
                            std::optional<ui::Rect> frame = std::nullopt) {
      Look look;
      look.loading = false;
      look.frame = frame;
      look.label = std::move(label);
      look.image = std::move(image);
      return look;
    }
  };
  void showLook(const Look& look);
  void startCountdown();
  // Gives the loading look to `owner` with what a tap on its spinner does;
  // false when a request owns it already.
  bool takeOwner(const std::shared_ptr<WaitDialogHandle>& owner, std::function<void()> selector, bool canCancel);
  // Forgets `owner` and its tap action; false when it is not the owner.
  bool releaseOwner(const std::shared_ptr<WaitDialogHandle>& owner);
  // What follows the end of the request that owned the loading look.
  void requestEnded();
  static std::string defaultLoadingText();

  std::shared_ptr<ui::ProgressOverlay> HUDialog_;
  std::shared_ptr<WaitDialogHandle> networkHandle_;
  bool endAnimation_ = false;
  std::function<void()> selector_;
  bool canCancel_ = false;
  uint64_t currentLook_ = 0;
  // The number of the loading look up now (a message may wait over it); 0
  // once it has ended.
  uint64_t loadingLook_ = 0;
};

}  // namespace mirevo
