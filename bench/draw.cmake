# Drawing on the display: mouse event to cells shown; the undo history's memory.
combrix_bench(draw_bench SOURCES draw_bench.cpp RunningProgram.cpp LIBS combrix_test_support combrix_ui)
target_compile_definitions(draw_bench PRIVATE COMBRIX_SHEET_DIR="${CMAKE_SOURCE_DIR}/tools/rulesheet")
