# The whole program: click to installed rule, window redraws, idle cost, memory.
combrix_bench(ui_bench SOURCES ui_bench.cpp RunningProgram.cpp LIBS combrix_test_support combrix_ui)
target_compile_definitions(ui_bench PRIVATE COMBRIX_SHEET_DIR="${CMAKE_SOURCE_DIR}/tools/rulesheet")
