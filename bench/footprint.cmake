# The baseline window of bench/footprint.sh, which measures the real client's
# start-up, memory and idle CPU against it. It waits for a close, so it goes
# to bin/ and not among the benchmark programs that `make bench` runs.
if(MORVIK_UI)
  add_executable(minimal_qt_window ${CMAKE_CURRENT_LIST_DIR}/minimal_qt_window.cpp)
  target_link_libraries(minimal_qt_window PRIVATE Qt6::Widgets)
  set_target_properties(minimal_qt_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
