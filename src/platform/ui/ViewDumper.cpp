/*
 * Builds the text dump of views. dumpTree walks a view depth first, writing one indented line per
 * view from describe and descending in the order inScreenOrder gives, while narrowing a
 * screen-space clip rectangle at each ancestor that clips to its bounds. describe assembles a line
 * from the frame, the shown text, the accessibility names, the picture names of a tap-taking view
 * without text, the view's own state strings and its owning controller. handle builds the shorter
 * name a prompt uses, and dumpScreen dumps each visible window from the bottom one up.
 */
#include "platform/ui/ViewDumper.h"

#include <algorithm>
#include <sstream>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace mirevo::ui {
namespace {

// A shown text as the terminal can print it, its quotes escaped.
std::string escape(const std::string& s) {
  std::string out;
  for (char c : utf8::printable(s)) {
    if (c == '"') out += "\\\"";
    else out += c;
  }
  return out;
}

std::string inQuotes(const std::string& text) { return "\"" + escape(text) + "\""; }

// A view that takes a tap itself, as a control does.
bool takesTaps(const View& v) {
  // A Control always counts; otherwise any enabled recognizer other than a pan counts, so a view
  // with only a pan recognizer, or only disabled ones, does not.
  if (dynamic_cast<const Control*>(&v)) return true;
  const auto& recognizers = v.gestureRecognizers();
  return std::any_of(recognizers.begin(), recognizers.end(), [](const auto& recognizer) {
    return recognizer->enabled && !dynamic_cast<const PanGestureRecognizer*>(recognizer.get());
  });
}

void dumpTree(const View& v, int depth, const Rect& clipOnScreen, std::ostringstream& out) {
  // Returning here also drops the whole subtree, since the children are never visited.
  if (v.isHidden() || v.alpha() < 0.01 || v.isInternal()) return;
  const Rect onScreen = v.convertRectToScreen(v.bounds());
  // A null clip means no clipping ancestor yet; a view whose screen rect is empty is kept even
  // when it lies outside the clip.
  if (!clipOnScreen.isNull() && !onScreen.intersects(clipOnScreen) && !onScreen.isEmpty()) return;
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << ViewDumper::describe(v) << '\n';
  Rect clip = clipOnScreen;
  // The clip handed down only shrinks: the first clipping ancestor sets it to its own screen rect,
  // and each later one intersects with it.
  if (v.clipsToBounds) clip = clip.isNull() ? onScreen : clip.intersection(onScreen);
  for (const auto& child : ViewDumper::inScreenOrder(v)) dumpTree(*child, depth + 1, clip, out);
}

}  // namespace

std::vector<std::shared_ptr<View>> ViewDumper::inScreenOrder(const View& view) {
  auto children = view.subviews();
  // Stable: views at one place stay back to front.
  std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
    const Rect fa = a->frame();
    const Rect fb = b->frame();
    // Example: frames at (10, 20) and (0, 20) tie on minY, so the one at x 0 comes first; a frame
    // at (50, 5) comes before both.
    if (fa.minY() != fb.minY()) return fa.minY() < fb.minY();
    return fa.minX() < fb.minX();
  });
  return children;
}

std::vector<std::string> ViewDumper::pictureNames(const View& view) {
  std::vector<std::string> names;
  const auto add = [&](const std::optional<Image>& image) {
    if (image && !image->name().empty()) names.push_back(image->name());
  };
  if (const auto* button = dynamic_cast<const Button*>(&view)) {
    add(button->currentImage());
    add(button->currentBackgroundImage());
  } else if (const auto* picture = dynamic_cast<const ImageView*>(&view)) {
    add(picture->image());
  }
  return names;
}

std::string ViewDumper::handle(const View& view) {
  std::string name;
  if (auto text = view.displayedText()) {
    name = inQuotes(*text);
  } else if (!view.accessibilityLabel.empty()) {
    name = "@" + view.accessibilityLabel;
  } else if (!view.accessibilityIdentifier.empty()) {
    name = "@" + view.accessibilityIdentifier;
  } else if (const auto pictures = pictureNames(view); !pictures.empty()) {
    name = "%" + pictures.front();
  }
  // A tag alone gives "#3", and after a name it gives "\"OK\" #3"; a tag of 0 adds nothing.
  if (view.tag != 0) name += (name.empty() ? "#" : " #") + std::to_string(view.tag);
  return name;
}

std::string ViewDumper::describe(const View& v) {
  std::string line = v.className() + " " + toString(v.frame());
  const auto text = v.displayedText();
  if (text) line += " " + inQuotes(*text);
  // Every name the prompt reaches the view by: `tap @登录`.
  if (!v.accessibilityLabel.empty()) line += " @" + utf8::printable(v.accessibilityLabel);
  // The identifier is skipped when it equals the label, so one name is not listed twice.
  if (!v.accessibilityIdentifier.empty() && v.accessibilityIdentifier != v.accessibilityLabel) {
    line += " @" + utf8::printable(v.accessibilityIdentifier);
  }
  // A control that shows only a picture is also named by it: `tap %plus.png`.
  if (!text && takesTaps(v)) {
    if (const auto pictures = pictureNames(v); !pictures.empty()) line += " %" + utf8::printable(pictures.front());
  }
  std::vector<std::string> state;
  v.describeState(state);
  if (!state.empty()) {
    line += " [";
    // A state may carry a server's text (a page's title): escaped, it stays on this view's line.
    for (size_t i = 0; i < state.size(); ++i) line += (i ? ", " : "") + utf8::printable(state[i]);
    line += "]";
  }
  if (auto* vc = v.owningController()) line += " <" + vc->className() + ">";
  return line;
}

std::string ViewDumper::dump(const View& root) {
  std::ostringstream out;
  dumpTree(root, 0, Rect::null(), out);
  return out.str();
}

std::string ViewDumper::dumpScreen() {
  auto windows = Application::sharedApplication().visibleWindowsTopFirst();
  // The application lists windows top first, and reversing them prints the bottom window first.
  std::reverse(windows.begin(), windows.end());
  std::ostringstream out;
  for (const auto& w : windows) dumpTree(*w, 0, Rect::null(), out);
  return out.str();
}

}  // namespace mirevo::ui
