# The store picker's place suggestion replies.
mirevo_fuzz(store_suggestion_reply SOURCE ${CMAKE_CURRENT_LIST_DIR}/store/StoreSuggestionReplyFuzz.cpp LIBS mirevo_classes)
