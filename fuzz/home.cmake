# The home's decoders: the reverse geocoder's reply, the home replies
# through the section builders and the paging, the last-used address and
# the property-list reader with the banner data read through it.
mirevo_fuzz(geocoder_reply SOURCE ${CMAKE_CURRENT_LIST_DIR}/home/GeocoderReplyFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(home_replies SOURCE ${CMAKE_CURRENT_LIST_DIR}/home/HomeRepliesFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(last_used_reply SOURCE ${CMAKE_CURRENT_LIST_DIR}/home/LastUsedReplyFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(property_list SOURCE ${CMAKE_CURRENT_LIST_DIR}/home/PropertyListFuzz.cpp LIBS mirevo_classes)
