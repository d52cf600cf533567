#include "platform/ui/ViewDumper.h"

#include <algorithm>
#include <sstream>

#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace mirevo::ui {
namespace {

std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += "\\n";
    else if (c == '"') out += "\\\"";
    else out += c;
  }
  return out;
}

void dumpTree(const View& v, int depth, const Rect& clipOnScreen, std::ostringstream& out) {
  if (v.isHidden() || v.alpha() < 0.01 || v.isInternal()) return;
  const Rect onScreen = v.convertRectToScreen(v.bounds());
  if (!clipOnScreen.isNull() && !onScreen.intersects(clipOnScreen) && !onScreen.isEmpty()) return;
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << ViewDumper::describe(v) << '\n';
  Rect clip = clipOnScreen;
  if (v.clipsToBounds) clip = clip.isNull() ? onScreen : clip.intersection(onScreen);
  for (const auto& child : v.subviews()) dumpTree(*child, depth + 1, clip, out);
}

}  // namespace

std::string ViewDumper::describe(const View& v) {
  std::string line = v.className() + " " + toString(v.frame());
  if (auto text = v.displayedText()) line += " \"" + escape(*text) + "\"";
  std::vector<std::string> state;
  v.describeState(state);
  if (!state.empty()) {
    line += " [";
    for (size_t i = 0; i < state.size(); ++i) line += (i ? ", " : "") + state[i];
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
  std::reverse(windows.begin(), windows.end());
  std::ostringstream out;
  for (const auto& w : windows) dumpTree(*w, 0, Rect::null(), out);
  return out.str();
}

}  // namespace mirevo::ui
