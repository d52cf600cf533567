# The product-gateway road against plain libcurl + nlohmann sending the same
# request to the same loopback gateway.
add_executable(bench_network ${CMAKE_CURRENT_LIST_DIR}/network/GatewayRoadBench.cpp)
target_link_libraries(bench_network PRIVATE mirevo_network mirevo_testgateway CURL::libcurl)
target_include_directories(bench_network PRIVATE ${CMAKE_SOURCE_DIR})
