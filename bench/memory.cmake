# The whole program's resident memory, at start and after the file panels.
combrix_bench(memory_bench SOURCES memory_bench.cpp RunningProgram.cpp
  LIBS combrix_test_support combrix_ui)
target_compile_definitions(memory_bench PRIVATE COMBRIX_SHEET_DIR="${CMAKE_SOURCE_DIR}/tools/rulesheet")
