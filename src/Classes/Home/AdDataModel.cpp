/*
 * Loads banner data from the bundled property list. fromResource finds and reads the file, and
 * fromPropertyList parses it. It takes the picture names from element 0 and, when asked, the
 * titles from element 1. Every failure comes back as a sys::Error in kAdDataModelErrorDomain, with
 * a code from the local ErrorCode and a message naming the resource.
 */
#include "Classes/Home/AdDataModel.h"

#include "Common/PropertyListReader.h"
#include "platform/sys/AppPaths.h"
#include "platform/sys/Bundle.h"

namespace mirevo {
namespace {

// Codes count from 1, so kNotAList is 2.
enum ErrorCode { kNoResource = 1, kNotAList };

sys::Error failure(ErrorCode code, std::string message) {
  return sys::Error{kAdDataModelErrorDomain, code, std::move(message)};
}

// Element `position` of the list, which must be a list of texts.
sys::Result<std::vector<std::string>> textsAt(const Json& list, size_t position) {
  // Only the message uses the position: 0 names the picture names, and any other position the
  // titles.
  const std::string which = position == 0 ? "picture names" : "titles";
  // A missing element and a non-list element fail alike. For example, a list with one element
  // fails when asked for position 1.
  if (position >= list.size() || !list[position].is_array()) {
    return failure(kNotAList, std::string(AdDataModel::kResourceName) + " holds no list of " + which);
  }
  std::vector<std::string> texts;
  for (const auto& item : list[position]) {
    // One non-text item fails the whole list; no partial list is returned.
    if (!item.is_string()) return failure(kNotAList, std::string(AdDataModel::kResourceName) + ": " + which + " must be texts");
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

}  // namespace

sys::Result<std::shared_ptr<AdDataModel>> AdDataModel::adDataModelWithImageName() { return fromResource(false); }

sys::Result<std::shared_ptr<AdDataModel>> AdDataModel::adDataModelWithImageNameAndAdTitleArray() {
  return fromResource(true);
}

sys::Result<std::shared_ptr<AdDataModel>> AdDataModel::fromResource(bool withTitles) {
  const auto path = sys::Bundle::mainBundle().pathForResource(kResourceName);
  const auto text = path ? sys::AppPaths::readFile(*path) : std::nullopt;
  // A missing resource and an unreadable file give the same kNoResource failure.
  if (!text) return failure(kNoResource, std::string("no resource ") + kResourceName);
  return fromPropertyList(*text, withTitles);
}

sys::Result<std::shared_ptr<AdDataModel>> AdDataModel::fromPropertyList(std::string_view text, bool withTitles) {
  auto list = PropertyListReader::read(text);
  if (!list) return list.error();
  if (!list->is_array()) return failure(kNotAList, std::string(kResourceName) + " is no list");
  auto model = std::make_shared<AdDataModel>();
  // Titles are checked before names, so when both are bad the error names the titles.
  if (withTitles) {
    auto titles = textsAt(*list, 1);
    if (!titles) return titles.error();
    model->adTitleArray_ = std::move(titles).value();
  }
  auto names = textsAt(*list, 0);
  if (!names) return names.error();
  model->imageNameArray_ = std::move(names).value();
  return model;
}

}  // namespace mirevo
