# A password-login message built, enciphered and encoded, beside the cipher
# alone over the same bytes.
add_executable(bench_loginlib ${CMAKE_CURRENT_LIST_DIR}/loginlib/LoginMessageBench.cpp)
target_link_libraries(bench_loginlib PRIVATE mirevo_loginlib)
target_include_directories(bench_loginlib PRIVATE ${CMAKE_SOURCE_DIR})
