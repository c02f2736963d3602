# The full sample score shared by benchmarks and tests. Included from both bench/ and tests/,
# so that tests can link it when the benchmarks are not built.
if(NOT TARGET pirukado_bench_samples)
  add_library(pirukado_bench_samples STATIC ${PROJECT_SOURCE_DIR}/bench/sample_scores.cpp)
  set_target_properties(pirukado_bench_samples PROPERTIES AUTOMOC OFF)
  target_include_directories(pirukado_bench_samples PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(pirukado_bench_samples PUBLIC pirukado_core)
  pirukado_warnings(pirukado_bench_samples)
endif()
