# The login library's decoders of outside input: the reply reader (raw,
# deciphered and plain Base64) and the Base64 decoder with each flag.
mirevo_fuzz(loginlib_reply SOURCE ${CMAKE_CURRENT_LIST_DIR}/loginlib/LoginReplyFuzz.cpp LIBS mirevo_loginlib)
