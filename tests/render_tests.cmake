include(${PROJECT_SOURCE_DIR}/bench/sample_scores.cmake)

pirukado_add_test(canvas_test SOURCES canvas_test.cpp LIBS pirukado_core)
pirukado_add_test(renderer_test SOURCES renderer_test.cpp LIBS pirukado_bench_samples pirukado_core)
pirukado_add_test(still_test SOURCES still_test.cpp LIBS pirukado_core)
