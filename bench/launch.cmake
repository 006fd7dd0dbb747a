# A later start of a single-launch application, helper process and all; and
# a later start of the program itself, until the running one shows the file.
add_executable(launch_bench_helper ${CMAKE_SOURCE_DIR}/tests/platform/storage/LaunchHelper.cpp)
target_link_libraries(launch_bench_helper PRIVATE combrix_storage Threads::Threads)
combrix_bench(launch_bench SOURCES launch_bench.cpp RunningProgram.cpp
  LIBS combrix_test_support combrix_ui)
target_include_directories(launch_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/storage)
target_compile_definitions(launch_bench PRIVATE
  LAUNCH_HELPER="$<TARGET_FILE:launch_bench_helper>"
  COMBRIX_PROGRAM="$<TARGET_FILE:Combrix>")
add_dependencies(launch_bench launch_bench_helper Combrix)
