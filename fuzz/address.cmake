# Address replies through the region records, the place record, the
# suggestion and store-lookup shaping and the home chooser's rows.
mirevo_fuzz(address_replies SOURCE ${CMAKE_CURRENT_LIST_DIR}/address/AddressRepliesFuzz.cpp LIBS mirevo_classes)
