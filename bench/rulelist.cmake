combrix_bench(rulelist_bench SOURCES rulelist_bench.cpp
  LIBS combrix_test_support combrix_rulelist)
