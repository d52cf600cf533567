# Checkout replies: the settlement into its model, the coupon table, the
# remark carrying and the blocks that show it; the order submission's reply.
mirevo_fuzz(settlement_reply SOURCE ${CMAKE_CURRENT_LIST_DIR}/settlement/SettlementReplyFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(submit_order_reply SOURCE ${CMAKE_CURRENT_LIST_DIR}/settlement/SubmitOrderReplyFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(order_confirmation_reply SOURCE ${CMAKE_CURRENT_LIST_DIR}/settlement/OrderConfirmationReplyFuzz.cpp LIBS mirevo_classes)
