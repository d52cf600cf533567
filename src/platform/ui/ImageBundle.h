#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "platform/ui/Image.h"

namespace mirevo::ui {

// The application's named images. Names are looked up with and without
// ".png" and "@2x": first among images registered by size (tests, the
// terminal driver), then as files in the resource folder (the bundle's,
// unless set), whose PNG, GIF or JPEG header gives the size ("name@2x.png"
// counts at scale 2).
class ImageBundle {
 public:
  static ImageBundle& shared();
  ImageBundle();

  void registerImage(std::string_view name, Size size, double scale = 2);
  // Also forgets the names not found in the folder before.
  void setResourceDirectory(std::filesystem::path dir);
  Image image(std::string_view name);

  // "learn_1.png" and "learn_1@2x.png" are both "learn_1".
  static std::string baseName(std::string_view name);

 private:
  std::mutex mutex_;
  // Images registered and those found in the folder.
  std::map<std::string, Image> registered_;
  std::filesystem::path directory_;
  // Names with no readable image in the folder, so that each is looked for once.
  std::set<std::string> missing_;
};

}  // namespace mirevo::ui
