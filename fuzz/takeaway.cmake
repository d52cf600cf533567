# Takeaway replies: the menu and pricing replies through the order
# manager's reader into the menu records and the checkout's lines, fees and
# meal-time window, and the order-create reply.
mirevo_fuzz(takeaway_replies SOURCE ${CMAKE_CURRENT_LIST_DIR}/takeaway/TakeawayRepliesFuzz.cpp LIBS mirevo_classes)
