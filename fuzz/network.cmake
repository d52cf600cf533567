# Product-gateway replies through the worker's reader, the address services'
# result building and the models; main-gateway replies through the client's
# readers and code handler; and the stored account record.
set(_network_fuzz ${CMAKE_CURRENT_LIST_DIR}/network)
mirevo_fuzz(gateway_reply SOURCE ${_network_fuzz}/GatewayReplyFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(account_record SOURCE ${_network_fuzz}/AccountRecordFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(main_gateway_reply SOURCE ${_network_fuzz}/MainGatewayReplyFuzz.cpp LIBS mirevo_network)
# The synchronous facade's reply reader and its list reader.
mirevo_fuzz(facade_reply SOURCE ${_network_fuzz}/FacadeReplyFuzz.cpp LIBS mirevo_network)
# The delegate layer's reply reader, enciphered "des" replies included.
mirevo_fuzz(delegate_reply SOURCE ${_network_fuzz}/DelegateReplyFuzz.cpp LIBS mirevo_network)
# A peer's public-key text, and the links the affiliate context is read from.
mirevo_fuzz(peer_key SOURCE ${_network_fuzz}/PeerKeyFuzz.cpp LIBS mirevo_network)
mirevo_fuzz(affiliate_link SOURCE ${_network_fuzz}/AffiliateLinkFuzz.cpp LIBS mirevo_network)
