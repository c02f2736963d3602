# A full sample score shared by the benchmarks (and usable from tests).
add_library(pirukado_bench_samples STATIC sample_scores.cpp)
set_target_properties(pirukado_bench_samples PROPERTIES AUTOMOC OFF)
target_include_directories(pirukado_bench_samples PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pirukado_bench_samples PUBLIC pirukado_core)
pirukado_warnings(pirukado_bench_samples)

pirukado_add_bench(bench_render SOURCES bench_render.cpp LIBS pirukado_bench_samples pirukado_core)
