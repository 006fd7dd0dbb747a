if(TARGET combrix_display AND TARGET combrix_engine)
  combrix_bench(display_bench SOURCES display_bench.cpp LIBS combrix_engine combrix_display)
endif()
