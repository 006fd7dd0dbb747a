# The render pipeline, and a whole frame (generation plus rendering) once
# the automaton core is built.
set(render_bench_libs combrix_render)
if(TARGET combrix_core)
  list(APPEND render_bench_libs combrix_core)
endif()
combrix_bench(render_bench SOURCES render_bench.cpp LIBS ${render_bench_libs})
if(TARGET combrix_core)
  target_compile_definitions(render_bench PRIVATE COMBRIX_BENCH_WHOLE_FRAME=1)
endif()
