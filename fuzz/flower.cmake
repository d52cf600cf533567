# The flower service's replies: lists, banner, categories, slots, store
# record, payment signature and store lookup, through the real requests.
mirevo_fuzz(flower_replies SOURCE ${CMAKE_CURRENT_LIST_DIR}/flower/FlowerRepliesFuzz.cpp LIBS mirevo_classes)
