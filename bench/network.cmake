# The product-gateway road against plain libcurl + nlohmann on the same
# loopback reply; prints the ratio of their times.
add_executable(bench_network ${CMAKE_CURRENT_LIST_DIR}/network/GatewayRoadBench.cpp)
target_link_libraries(bench_network PRIVATE mirevo_network mirevo_testgateway benchmark::benchmark CURL::libcurl)
