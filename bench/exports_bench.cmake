# The animation exports beside the GIF build, on the full sample score.
if(TARGET pirukado_bench_samples)
  pirukado_add_bench(bench_exports SOURCES bench_exports.cpp
                     LIBS pirukado_bench_samples pirukado_core)
endif()
