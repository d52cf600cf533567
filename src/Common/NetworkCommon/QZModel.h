#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "platform/sys/Json.h"

namespace mirevo {

// Base of the server models. A model is made from one reply dictionary:
// `modelWithDic` runs the two hooks, which subclasses override to read their
// fields; the base keeps no copy of the dictionary.
class QZModel {
 public:
  QZModel() = default;
  virtual ~QZModel() = default;
  QZModel(const QZModel&) = default;
  QZModel& operator=(const QZModel&) = default;

  // A new, empty model of the class asked for.
  template <class T = QZModel>
  static std::shared_ptr<T> model() {
    return std::make_shared<T>();
  }
  // A new model of the class asked for, filled from `dic` (null for none).
  template <class T = QZModel>
  static std::shared_ptr<T> modelWithDic(const Json& dic) {
    auto made = std::make_shared<T>();
    made->initWithDic(dic);
    return made;
  }

  // Runs `setBaseDataWithDic` and then `setDataWithDic` with the dictionary,
  // which is neither tested nor kept.
  void initWithDic(const Json& dic);
  virtual void setBaseDataWithDic(const Json& dic);
  virtual void setDataWithDic(const Json& dic);

  // For a model of exactly the same class only: copies each property the
  // class itself declares and that is set in `other` (see
  // `copyDeclaredPropertiesFrom`). A subclass or superclass changes nothing.
  void updateWithModel(const QZModel& other);

  // Items; absent until the first one is added.
  const std::optional<std::vector<std::any>>& elements() const { return elements_; }
  void setElements(const std::vector<std::any>& list);
  void addItem(std::any item);
  void addItems(const std::vector<std::any>& list);

  Json objDic;

 protected:
  // The class's own writable properties, copied when set in `other`, which
  // is guaranteed to be of exactly this class. Inherited properties are not
  // visited; read-only ones are left out by the subclass.
  virtual void copyDeclaredPropertiesFrom(const QZModel& other);

  // Copies an optional property only when the other model has a value.
  template <class V>
  static void copyIfSet(std::optional<V>& mine, const std::optional<V>& theirs) {
    if (theirs) mine = theirs;
  }

 private:
  std::optional<std::vector<std::any>> elements_;
};

// The result of the list operations of the synchronous facade: the total
// the server reports and the models of one page.
template <class Model = QZModel>
class QZNetJsonResponse {
 public:
  int32_t totalNum = 0;
  std::optional<std::vector<std::shared_ptr<Model>>> itemArray;
  // Whether a reply came; not where the facade gives its fallback (no
  // reply, or one that does not parse), whose empty list is no answer.
  bool replied = false;
};

}  // namespace mirevo
