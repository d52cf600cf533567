# Product-gateway replies through the worker's reader, the address services'
# result building and the models; main-gateway replies through the client's
# readers and code handler; and the stored account record.
set(_network_fuzz ${CMAKE_CURRENT_LIST_DIR}/network)
mirevo_fuzz(gateway_reply SOURCE ${_network_fuzz}/GatewayReplyFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(account_record SOURCE ${_network_fuzz}/AccountRecordFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(main_gateway_reply SOURCE ${_network_fuzz}/MainGatewayReplyFuzz.cpp LIBS mirevo_network)
