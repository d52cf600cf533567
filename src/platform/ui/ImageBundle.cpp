/*
 * Resolves image names to sized Image values under one mutex: registered images come first,
 * otherwise candidate files in the resource folder are read for their header size and the result
 * is cached beside the registered ones. Names matching no file are remembered until the folder
 * changes.
 */
#include "platform/ui/ImageBundle.h"

#include <fstream>
#include <iterator>

#include "platform/sys/Bundle.h"
#include "platform/sys/Singleton.h"

namespace mirevo::ui {
namespace {

std::optional<std::string> readHeader(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  // Only the first 64 KiB is read; the string shrinks to what was read, and an empty file fails
  // pixelSize.
  std::string bytes(64 * 1024, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

}  // namespace

ImageBundle& ImageBundle::shared() { return sys::Singleton<ImageBundle>::get(); }

ImageBundle::ImageBundle() : directory_(sys::Bundle::mainBundle().resourceDirectory()) {}

std::string ImageBundle::baseName(std::string_view name) {
  for (std::string_view ext : {".png", ".PNG", ".jpg", ".jpeg", ".gif"}) {
    if (name.ends_with(ext)) {
      name.remove_suffix(ext.size());
      break;
    }
  }
  if (name.ends_with("@2x") || name.ends_with("@3x")) name.remove_suffix(3);
  return std::string(name);
}

void ImageBundle::registerImage(std::string_view name, Size size, double scale) {
  std::lock_guard lock(mutex_);
  const std::string base = baseName(name);
  registered_[base] = Image::make(base, size, scale);
}

void ImageBundle::setResourceDirectory(std::filesystem::path dir) {
  std::lock_guard lock(mutex_);
  directory_ = std::move(dir);
  missing_.clear();
}

Image ImageBundle::image(std::string_view name) {
  std::lock_guard lock(mutex_);
  const std::string base = baseName(name);
  if (base.empty()) return {};
  if (auto it = registered_.find(base); it != registered_.end()) return it->second;
  if (!directory_.empty() && !missing_.contains(base)) {
    struct Candidate {
      std::string file;
      double scale;
    };
    // Each type's @2x file is tried first; a file that opens without a readable header falls
    // through to the next.
    const Candidate candidates[] = {{base + "@2x.png", 2}, {base + ".png", 1}, {base + "@2x.jpg", 2},
                                    {base + ".jpg", 1},    {base + ".gif", 1}};
    for (const auto& c : candidates) {
      const auto bytes = readHeader(directory_ / c.file);
      if (!bytes) continue;
      if (const auto px = Image::pixelSize(*bytes)) {
        Image img = Image::make(base, {px->width / c.scale, px->height / c.scale}, c.scale);
        registered_[base] = img;
        return img;
      }
    }
    missing_.insert(base);
  }
  // A missing image keeps its base name, so description reports that name as missing.
  return Image::make(base, {}, 1);
}

}  // namespace mirevo::ui
