# A long text typed into a field through the driver, key by key: twice the
# text beside the text once.
add_executable(bench_ui ${CMAKE_CURRENT_LIST_DIR}/ui/TypingBench.cpp)
target_link_libraries(bench_ui PRIVATE mirevo_ui)
target_include_directories(bench_ui PRIVATE ${CMAKE_SOURCE_DIR})
