# Page views through the statistics library into its store, beside plain
# prepared SQLite inserts of the same rows in one transaction.
add_executable(bench_statistics ${CMAKE_CURRENT_LIST_DIR}/statistics/RecordStoreBench.cpp)
target_link_libraries(bench_statistics PRIVATE mirevo_statistics)
target_include_directories(bench_statistics PRIVATE ${CMAKE_SOURCE_DIR})
