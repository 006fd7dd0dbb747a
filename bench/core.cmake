combrix_bench(core_bench SOURCES core_bench.cpp LIBS combrix_core)
