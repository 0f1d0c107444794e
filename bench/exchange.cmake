# One exchange of our client socket against a bare TCP round trip of the same
# frames, both against one loopback server that answers at once.
add_executable(exchange_bench ${CMAKE_CURRENT_LIST_DIR}/exchange_bench.cpp)
target_link_libraries(exchange_bench PRIVATE morvik_platform benchmark::benchmark)
target_include_directories(exchange_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
set_target_properties(exchange_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
