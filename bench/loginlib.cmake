# The cost of one password-login exchange in the login library beside a
# plain copy-and-Base64 of the same bytes.
add_executable(bench_loginlib ${CMAKE_CURRENT_LIST_DIR}/loginlib/LoginMessageBench.cpp)
target_link_libraries(bench_loginlib PRIVATE mirevo_loginlib benchmark::benchmark)
# The reply builder of the login library's tests.
target_include_directories(bench_loginlib PRIVATE ${CMAKE_SOURCE_DIR})
