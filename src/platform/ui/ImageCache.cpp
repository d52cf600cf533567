#include "platform/ui/ImageCache.h"

#include "platform/sys/HttpClient.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Singleton.h"

namespace mirevo::ui {

ImageCache& ImageCache::shared() { return sys::Singleton<ImageCache>::get(); }

bool ImageCache::isLoadableUrl(const std::string& url) {
  const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (!scheme) return false;
  const auto hostStart = url.find("://") + 3;
  if (hostStart >= url.size()) return false;
  for (char c : url) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') return false;
  }
  return true;
}

ImageCache::Ticket ImageCache::load(const std::string& url, Completion completion) {
  const Ticket ticket = ++next_;
  if (auto it = memory_.find(url); it != memory_.end()) {
    if (completion) completion(it->second);
    return ticket;
  }
  if (!isLoadableUrl(url)) {
    sys::RunLoop::main().post([completion] {
      if (completion) completion(std::nullopt);
    });
    return ticket;
  }
  auto& waiters = waiting_[url];
  waiters.push_back({ticket, std::move(completion)});
  if (waiters.size() > 1) return ticket;  // joins the download under way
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

std::optional<Image> ImageCache::cachedImage(const std::string& url) const {
  auto it = memory_.find(url);
  if (it == memory_.end()) return std::nullopt;
  return it->second;
}

void ImageCache::store(const std::string& url, const Image& image) { memory_[url] = image; }

void ImageCache::clearMemory() { memory_.clear(); }

}  // namespace mirevo::ui
