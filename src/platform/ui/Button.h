#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageCache.h"

namespace mirevo::ui {

class ImageView;
class Label;

enum class ButtonType { Custom, System, DetailDisclosure, InfoLight, InfoDark, ContactAdd };

// A control with a title, an image and a background image for each state;
// a state without its own value shows the normal state's. Title and image
// are laid out side by side, centred (by the content alignment) in the
// bounds less the content insets, each moved by half of its own insets'
// difference (left minus right, top minus bottom).
class Button : public Control {
 public:
  explicit Button(ButtonType type = ButtonType::Custom);
  explicit Button(const Rect& frame, ButtonType type = ButtonType::Custom);
  static std::shared_ptr<Button> buttonWithType(ButtonType type);
  ~Button() override;

  ButtonType buttonType() const { return type_; }

  void setTitle(std::optional<std::string> title, unsigned state = kControlStateNormal);
  std::optional<std::string> titleForState(unsigned state) const;
  void setTitleColor(std::optional<Color> color, unsigned state = kControlStateNormal);
  std::optional<Color> titleColorForState(unsigned state) const;
  void setTitleShadowColor(std::optional<Color> color, unsigned state = kControlStateNormal);
  void setImage(std::optional<Image> image, unsigned state = kControlStateNormal);
  std::optional<Image> imageForState(unsigned state) const;
  void setBackgroundImage(std::optional<Image> image, unsigned state = kControlStateNormal);
  std::optional<Image> backgroundImageForState(unsigned state) const;

  // Loads the picture at `url` through the image cache, showing
  // `placeholder` for `state` until it arrives.
  void setImageWithURL(const std::string& url, unsigned state = kControlStateNormal,
                       std::optional<Image> placeholder = std::nullopt);
  void setBackgroundImageWithURL(const std::string& url, unsigned state = kControlStateNormal,
                                 std::optional<Image> placeholder = std::nullopt);

  std::string currentTitle() const;
  Color currentTitleColor() const;
  std::optional<Image> currentImage() const;
  std::optional<Image> currentBackgroundImage() const;

  // The title label (its font and line settings are the button's) and the
  // image view, laid out by the button.
  std::shared_ptr<Label> titleLabel();
  std::shared_ptr<ImageView> imageView();

  EdgeInsets titleEdgeInsets() const { return titleInsets_; }
  void setTitleEdgeInsets(EdgeInsets e);
  EdgeInsets imageEdgeInsets() const { return imageInsets_; }
  void setImageEdgeInsets(EdgeInsets e);
  EdgeInsets contentEdgeInsets() const { return contentInsets_; }
  void setContentEdgeInsets(EdgeInsets e);
  bool adjustsImageWhenHighlighted = true;
  bool adjustsImageWhenDisabled = true;
  bool showsTouchWhenHighlighted = false;
  bool reversesTitleShadowWhenHighlighted = false;

  Rect titleRectForContentRect(const Rect& content) const;
  Rect imageRectForContentRect(const Rect& content) const;
  Rect contentRectForBounds(const Rect& bounds) const;
  Size sizeThatFits(Size size) const override;
  void layoutSubviews() override;

  std::optional<std::string> displayedText() const override;
  void describeState(std::vector<std::string>& out) const override;

 protected:
  void stateChanged() override;

 private:
  template <class V>
  static std::optional<V> lookup(const std::map<unsigned, V>& m, unsigned state);
  // The pictures of one kind (foreground or background) per state, with
  // the addresses still loading into them.
  struct StateImages {
    std::map<unsigned, Image> images;
    std::map<unsigned, std::string> urls;
    std::map<unsigned, ImageCache::Ticket> tickets;
    // Forgets the load under way for `state`, if any.
    void stopLoading(unsigned state);
    ~StateImages();
  };
  void setStateImage(StateImages& slot, std::optional<Image> image, unsigned state);
  void loadInto(StateImages Button::*slot, const std::string& url, unsigned state, std::optional<Image> placeholder);
  Size titleSize() const;

  ButtonType type_;
  std::map<unsigned, std::string> titles_;
  std::map<unsigned, Color> titleColors_;
  std::map<unsigned, Color> shadowColors_;
  StateImages images_;
  StateImages backgrounds_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<ImageView> imageView_;
  EdgeInsets titleInsets_;
  EdgeInsets imageInsets_;
  EdgeInsets contentInsets_;
};

}  // namespace mirevo::ui
