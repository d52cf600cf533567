#include "platform/ui/ImageCache.h"

#include "platform/sys/HttpClient.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Singleton.h"
#include "platform/ui/UrlSyntax.h"

namespace mirevo::ui {

ImageCache& ImageCache::shared() { return sys::Singleton<ImageCache>::get(); }

bool ImageCache::isLoadableUrl(const std::string& url) {
  for (std::string_view scheme : {"http://", "https://"}) {
    // Something must follow the scheme: "http://" alone names no host.
    if (url.starts_with(scheme) && url.size() > scheme.size()) return !hasUrlWhitespace(url);
  }
  return false;
}

std::optional<ImageCache::Ticket> ImageCache::load(const std::string& url, Completion completion) {
  if (auto it = memory_.find(url); it != memory_.end()) {
    if (completion) completion(it->second);
    return std::nullopt;
  }
  const Ticket ticket = ++next_;
  auto& waiters = waiting_[url];
  waiters.push_back({ticket, std::move(completion)});
  if (waiters.size() > 1) return ticket;  // joins the download under way
  if (!isLoadableUrl(url)) {
    // Fails on the main loop like a download would, so the ticket can still be cancelled.
    sys::RunLoop::main().post([url] { ImageCache::shared().finished(url, std::nullopt); });
    return ticket;
  }
  requests_.push_back(url);
  sys::HttpRequest request;
  request.method = "GET";
  request.url = url;
  request.timeout = sys::Seconds(30);
  // The cache is a singleton that tests replace; a late reply finds the
  // current one and no waiters.
  sys::HttpClient::shared().send(std::move(request), [url](const sys::HttpResult& result) {
    std::optional<Image> image;
    if (result.ok() && result.value().status >= 200 && result.value().status < 300) {
      const double scale = url.find("@2x") != std::string::npos ? 2 : 1;
      if (auto decoded = Image::fromData(result.value().body, scale)) image = decoded->withSourceUrl(url);
    }
    ImageCache::shared().finished(url, std::move(image));
  });
  return ticket;
}

void ImageCache::finished(const std::string& url, std::optional<Image> image) {
  if (image) memory_[url] = *image;
  auto it = waiting_.find(url);
  if (it == waiting_.end()) return;
  auto waiters = std::move(it->second);
  waiting_.erase(it);
  for (auto& w : waiters) {
    if (w.completion) w.completion(image);
  }
}

void ImageCache::cancel(Ticket ticket) {
  for (auto& [url, waiters] : waiting_) {
    for (auto& w : waiters) {
      if (w.ticket == ticket) w.completion = nullptr;
    }
  }
}

void ImageCache::clearMemory() { memory_.clear(); }

}  // namespace mirevo::ui
