# Cart replies through the cart client's reader, the cart records, the
# vendor groups and a line's looks; goods search replies through the grid's
# reader and the hit record; the store home's records; the category tree;
# the search results' in-store replies and their names' markup; the stored
# search history.
mirevo_fuzz(cart_replies SOURCE ${CMAKE_CURRENT_LIST_DIR}/store/CartRepliesFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(search_replies SOURCE ${CMAKE_CURRENT_LIST_DIR}/store/SearchRepliesFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(store_records SOURCE ${CMAKE_CURRENT_LIST_DIR}/store/StoreRecordsFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(category_tree SOURCE ${CMAKE_CURRENT_LIST_DIR}/store/CategoryTreeFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(in_store_search_reply SOURCE ${CMAKE_CURRENT_LIST_DIR}/store/InStoreSearchReplyFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(search_history SOURCE ${CMAKE_CURRENT_LIST_DIR}/store/SearchHistoryFuzz.cpp LIBS mirevo_classes)
