# Decoders of outside input in the statistics and push clients: stored rows
# of the record store, the stored pin cipher text, push-service replies.
mirevo_fuzz(statistics_store SOURCE ${CMAKE_CURRENT_LIST_DIR}/statistics/StatisticsFuzz.cpp LIBS mirevo_statistics)
