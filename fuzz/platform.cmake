# Decoders of outside input in the platform stand-in: the response cache's
# stored file.
mirevo_fuzz(response_cache_file SOURCE ${CMAKE_CURRENT_LIST_DIR}/platform/ResponseCacheFileFuzz.cpp LIBS mirevo_sys)
