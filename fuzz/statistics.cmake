# Decoders of outside input in the statistics and push clients: stored rows
# of the record store and push-service replies (the stored pin's cipher is
# fuzzed with the shared one it forwards to).
mirevo_fuzz(statistics_store SOURCE ${CMAKE_CURRENT_LIST_DIR}/statistics/StatisticsFuzz.cpp LIBS mirevo_statistics)
