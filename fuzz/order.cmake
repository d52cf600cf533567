# Order replies: the order model, the list page, the order detail and the
# cancel readers, the blocks and rows filled with them; and the signed pay
# result into the web cashier address.
mirevo_fuzz(order_replies SOURCE ${CMAKE_CURRENT_LIST_DIR}/order/OrderRepliesFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(cashier_address SOURCE ${CMAKE_CURRENT_LIST_DIR}/order/CashierAddressFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(legacy_order_records SOURCE ${CMAKE_CURRENT_LIST_DIR}/order/LegacyOrderRecordsFuzz.cpp LIBS mirevo_classes)
