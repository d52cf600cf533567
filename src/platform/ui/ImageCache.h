#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Image.h"

namespace mirevo::ui {

// The image download cache behind image views and buttons that show a
// picture from an address. One download per address at a time, through
// sys::HttpClient::shared(); decoded images stay in memory. Every download
// started is recorded, so tests can see what a screen asked for.
class ImageCache {
 public:
  using Completion = std::function<void(const std::optional<Image>&)>;
  using Ticket = uint64_t;

  static ImageCache& shared();

  // Calls `completion` on the main loop with the image, or none when the
  // address is not an http(s) address, the download fails or the bytes are
  // no image. A cached image is handed over at once, before returning, and
  // then there is no ticket: nothing is left to cancel.
  std::optional<Ticket> load(const std::string& url, Completion completion);
  // The completion of `ticket` will not be called.
  void cancel(Ticket ticket);

  void clearMemory();

  // Addresses downloaded so far, in order.
  const std::vector<std::string>& requests() const { return requests_; }

  static bool isLoadableUrl(const std::string& url);

 private:
  struct Waiter {
    Ticket ticket;
    Completion completion;
  };
  void finished(const std::string& url, std::optional<Image> image);

  std::map<std::string, Image> memory_;
  std::map<std::string, std::vector<Waiter>> waiting_;
  std::vector<std::string> requests_;
  Ticket next_ = 0;
};

}  // namespace mirevo::ui
