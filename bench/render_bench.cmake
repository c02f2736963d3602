include(${PROJECT_SOURCE_DIR}/bench/sample_scores.cmake)

pirukado_add_bench(bench_render SOURCES bench_render.cpp LIBS pirukado_bench_samples pirukado_core)
