pirukado_add_test(canvas_test SOURCES canvas_test.cpp LIBS pirukado_core)
# The renderer checks itself against the full sample score as well.
pirukado_add_test(renderer_test SOURCES renderer_test.cpp ${PROJECT_SOURCE_DIR}/bench/sample_scores.cpp
                  LIBS pirukado_core)
pirukado_add_test(still_test SOURCES still_test.cpp LIBS pirukado_core)
