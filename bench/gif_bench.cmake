# Benchmarks of this area: pirukado_add_bench(name SOURCES ... LIBS ...)
# They draw the full sample score, which the render benchmarks provide.
if(TARGET pirukado_bench_samples)
  pirukado_add_bench(bench_gif SOURCES bench_gif.cpp LIBS pirukado_bench_samples pirukado_core)
  add_executable(gif_sample_score gif_sample_score.cpp)
  target_link_libraries(gif_sample_score PRIVATE pirukado_bench_samples pirukado_core)
  pirukado_warnings(gif_sample_score)
endif()
