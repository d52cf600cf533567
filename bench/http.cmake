# A product-gateway-shaped POST through the platform HTTP client against the
# loopback server, beside the same exchange made with plain libcurl calls.
add_executable(bench_http ${CMAKE_CURRENT_LIST_DIR}/HttpRoundTrip_bench.cpp)
target_link_libraries(bench_http PRIVATE mirevo_sys mirevo_testgateway CURL::libcurl)
target_include_directories(bench_http PRIVATE ${CMAKE_SOURCE_DIR})
