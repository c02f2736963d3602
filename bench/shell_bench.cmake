# Benchmarks of this area: pirukado_add_bench(name SOURCES ... LIBS ...)
if(TARGET pirukado_ui)
  pirukado_add_bench(bench_shell SOURCES bench_shell.cpp LIBS pirukado_bench_samples pirukado_ui)
endif()
