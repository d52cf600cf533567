/*
 * Base behaviour of the server models. Initialisation runs two overridable hooks in a fixed order,
 * updates copy fields only between objects of the same dynamic class, and the optional item list
 * is created on first use.
 */
#include "Common/NetworkCommon/QZModel.h"

namespace mirevo {

void QZModel::initWithDic(const Json& dic) {
  setBaseDataWithDic(dic);
  setDataWithDic(dic);
}

void QZModel::setBaseDataWithDic(const Json&) {}
void QZModel::setDataWithDic(const Json&) {}

void QZModel::updateWithModel(const QZModel& other) {
  // This is exact dynamic-type equality, so a subclass instance never updates from its base or the
  // other way round.
  if (typeid(*this) != typeid(other)) return;
  if (&other == this) return;
  copyDeclaredPropertiesFrom(other);
}

void QZModel::copyDeclaredPropertiesFrom(const QZModel&) {}

void QZModel::setElements(const std::vector<std::any>& list) {
  // The caller's list is copied, so its later changes do not show here.
  if (elements_ && &*elements_ == &list) return;
  elements_ = list;
}

void QZModel::addItem(std::any item) {
  if (!elements_) elements_.emplace();
  elements_->push_back(std::move(item));
}

void QZModel::addItems(const std::vector<std::any>& list) {
  if (!elements_) elements_.emplace();
  // Appending a vector to itself would read from the range being grown, so the items are copied
  // first; two items become four.
  if (&*elements_ == &list) {
    const auto copy = list;
    elements_->insert(elements_->end(), copy.begin(), copy.end());
    return;
  }
  elements_->insert(elements_->end(), list.begin(), list.end());
}

}  // namespace mirevo
