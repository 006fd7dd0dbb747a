combrix_bench(filepanel_bench SOURCES filepanel_bench.cpp
  LIBS combrix_test_support combrix_filepanel)
