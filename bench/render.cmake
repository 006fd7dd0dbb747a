# The render pipeline, and a whole frame: one generation plus rendering.
combrix_bench(render_bench SOURCES render_bench.cpp LIBS combrix_render combrix_core)
