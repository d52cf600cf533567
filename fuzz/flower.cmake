# The flower service's replies: lists, banner, categories, slots, store
# record, payment signature and store lookup, through the real requests.
mirevo_fuzz(flower_replies SOURCE ${CMAKE_CURRENT_LIST_DIR}/flower/FlowerRepliesFuzz.cpp LIBS mirevo_classes)
# The flower checkout's readers: the slot reply into the delivery plan, the
# settlement and order replies, and the payment fields made from an order.
mirevo_fuzz(flower_checkout_replies SOURCE ${CMAKE_CURRENT_LIST_DIR}/flower/FlowerCheckoutRepliesFuzz.cpp
            LIBS mirevo_classes)
