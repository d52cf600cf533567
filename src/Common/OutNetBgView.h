#pragma once

#include <memory>

#include "platform/sys/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// The host whose reachability tells whether the no-network page ought to show.
inline const sys::Setting kOutNetProbeHost{"OUT_NET_PROBE_HOST", "www.example.com"};

// The page a screen lays over its content while the network cannot be
// reached: a picture, "请检查您的网络连接!" and a "重新加载" button, on the
// screens' background colour. Screens make one, keep it hidden, show it
// with `show` and hide it by setting it hidden. Main thread only.
class OutNetBgView : public ui::View {
 public:
  static constexpr const char* kPrompt = "请检查您的网络连接!";
  static constexpr const char* kReloadTitle = "重新加载";
  static constexpr const char* kPicture = "outOfNet";
  static constexpr double kFlashDuration = 0.2;
  static ui::Color backgroundTint() { return ui::Color::rgb255(249, 247, 241); }
  static ui::Color textTint() { return ui::Color::rgb255(210, 201, 182); }

  // Hidden at creation.
  explicit OutNetBgView(const ui::Rect& frame);
  // A hidden one laid over `page`: the screen's width, from `top` down,
  // `shorter` points less tall than the screen (the bars it leaves free).
  static std::shared_ptr<OutNetBgView> addHiddenTo(ui::View& page, double top, double shorter);

  // True while the probe host cannot be reached. Reads the reachability
  // monitor's current status; never probes, so it cannot hold the caller.
  bool canShow() const;
  // In front of its siblings and visible.
  void show();
  // The button's action: the background flashes brown and back; nothing else.
  void netRefreshDown();

  const std::shared_ptr<ui::ImageView>& picture() const { return picture_; }
  const std::shared_ptr<ui::Label>& prompt() const { return prompt_; }
  const std::shared_ptr<ui::Button>& reloadButton() const { return button_; }

 private:
  std::shared_ptr<ui::ImageView> picture_;
  std::shared_ptr<ui::Label> prompt_;
  std::shared_ptr<ui::Button> button_;
};

}  // namespace mirevo
