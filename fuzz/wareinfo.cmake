# A "product/info" reply into the product model and the header's price and
# the page's flower words.
mirevo_fuzz(product_info_reply SOURCE ${CMAKE_CURRENT_LIST_DIR}/wareinfo/ProductInfoReplyFuzz.cpp LIBS mirevo_classes)
# A recommendation reply through the list reader into the goods a row shows.
mirevo_fuzz(recommend_reply SOURCE ${CMAKE_CURRENT_LIST_DIR}/wareinfo/RecommendReplyFuzz.cpp LIBS mirevo_classes)
