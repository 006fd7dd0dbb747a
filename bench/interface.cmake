combrix_bench(interface_bench SOURCES interface_bench.cpp
  LIBS combrix_test_support combrix_interface)
