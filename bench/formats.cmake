combrix_bench(formats_bench SOURCES formats_bench.cpp LIBS combrix_core ZLIB::ZLIB)
