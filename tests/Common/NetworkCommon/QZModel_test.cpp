/*
 * Tests the model base class through SkuModel, which records each hook call in hooks so that call
 * order can be checked. modelWithDic runs the base hook and then the data hook with the same
 * dictionary. updateWithModel copies only properties that are set, and only from an object of the
 * exact same class. The element list is created on the first added item and copied when set. A new
 * list response starts with a zero count and no item array.
 */
#include "Common/NetworkCommon/QZModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirevo {
namespace {

class SkuModel : public QZModel {
 public:
  std::optional<std::string> skuId;
  std::optional<int> num;
  std::vector<std::string> hooks;

  // dump() turns the dictionary into compact JSON text, so each hook entry records exactly what it
  // received; a null dictionary is recorded as "null".
  void setBaseDataWithDic(const Json& dic) override { hooks.push_back("base:" + dic.dump()); }
  void setDataWithDic(const Json& dic) override {
    hooks.push_back("data:" + dic.dump());
    // The contains check keeps a null or non-object dictionary from being read, so the null case
    // below leaves skuId unset.
    if (dic.is_object() && dic.contains("skuId")) skuId = dic["skuId"].get<std::string>();
  }

 protected:
  // copyIfSet leaves a property alone when the source's optional is empty; the update test relies
  // on this when theirs.skuId is unset and mine keeps "1".
  void copyDeclaredPropertiesFrom(const QZModel& other) override {
    const auto& theirs = static_cast<const SkuModel&>(other);
    copyIfSet(skuId, theirs.skuId);
    copyIfSet(num, theirs.num);
  }
};

class PromotionSkuModel : public SkuModel {};

TEST(ModelBase, ModelWithDicRunsBothHooksInOrder) {
  const auto model = QZModel::modelWithDic<SkuModel>(Json{{"skuId", "9"}});
  EXPECT_EQ(model->hooks, (std::vector<std::string>{R"(base:{"skuId":"9"})", R"(data:{"skuId":"9"})"}));
  EXPECT_EQ(model->skuId, "9");
  // A null dictionary still runs both hooks in the same base-then-data order.
  const auto empty = QZModel::modelWithDic<SkuModel>(nullptr);
  EXPECT_EQ(empty->hooks, (std::vector<std::string>{"base:null", "data:null"}));
}

TEST(ModelBase, UpdateCopiesSetPropertiesOfTheSameClassOnly) {
  SkuModel mine;
  mine.skuId = "1";
  mine.num = 5;
  SkuModel theirs;
  theirs.num = 7;  // skuId unset: never overwrites
  mine.updateWithModel(theirs);
  EXPECT_EQ(mine.skuId, "1");
  EXPECT_EQ(mine.num, 7);

  PromotionSkuModel sub;
  sub.skuId = "2";
  // sub is a PromotionSkuModel, not a SkuModel, so none of its properties are copied and skuId
  // stays "1".
  mine.updateWithModel(sub);
  EXPECT_EQ(mine.skuId, "1");
}

TEST(ModelBase, ElementsAreMadeOnFirstItemAndCopiedOnSet) {
  QZModel model;
  EXPECT_FALSE(model.elements());
  model.addItem(1);
  model.addItems({2, 3});
  ASSERT_TRUE(model.elements());
  EXPECT_EQ(model.elements()->size(), 3u);

  std::vector<std::any> list{std::string("a")};
  // The model keeps its own copy, so the later push_back on list does not change the model's size.
  model.setElements(list);
  list.push_back(std::string("b"));
  EXPECT_EQ(model.elements()->size(), 1u);
  // Passing the model's own list back in leaves one element, so setting elements from themselves
  // is handled.
  model.setElements(*model.elements());
  EXPECT_EQ(model.elements()->size(), 1u);
}

TEST(ModelBase, NewListResponseIsEmpty) {
  const QZNetJsonResponse response;
  EXPECT_EQ(response.totalNum, 0);
  EXPECT_FALSE(response.itemArray);
}

}  // namespace
}  // namespace mirevo
