# Decoders of outside input in the common utilities and the request layer's codecs.
set(_common_fuzz ${CMAKE_CURRENT_LIST_DIR}/common)
mirevo_fuzz(uri_unescape SOURCE ${_common_fuzz}/UriUnescapeFuzz.cpp LIBS mirevo_network)
mirevo_fuzz(html_unescape SOURCE ${_common_fuzz}/HtmlUnescapeFuzz.cpp LIBS mirevo_network)
mirevo_fuzz(query_parser SOURCE ${_common_fuzz}/QueryParserFuzz.cpp LIBS mirevo_common)
mirevo_fuzz(des_decrypt SOURCE ${_common_fuzz}/DesDecryptFuzz.cpp LIBS mirevo_network)
mirevo_fuzz(base64_decode SOURCE ${_common_fuzz}/Base64DecodeFuzz.cpp LIBS mirevo_common)
mirevo_fuzz(xml_reader SOURCE ${_common_fuzz}/XmlReaderFuzz.cpp LIBS mirevo_common)
mirevo_fuzz(xhtml_outline SOURCE ${_common_fuzz}/XhtmlOutlineFuzz.cpp LIBS mirevo_common)
