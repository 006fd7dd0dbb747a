combrix_bench(display_bench SOURCES display_bench.cpp
  LIBS combrix_engine combrix_display combrix_test_support)
