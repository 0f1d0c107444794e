# The journals at scale: loads and start-time purges of 1 000 to 1 000 000 lines.
add_executable(journal_bench ${CMAKE_CURRENT_LIST_DIR}/journal_bench.cpp)
target_link_libraries(journal_bench PRIVATE morvik_store benchmark::benchmark benchmark::benchmark_main)
set_target_properties(journal_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_include_directories(journal_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
