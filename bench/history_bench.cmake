# Undo and redo of document steps on a full score.
include(${PROJECT_SOURCE_DIR}/bench/sample_scores.cmake)
pirukado_add_bench(bench_history SOURCES bench_history.cpp LIBS pirukado_bench_samples pirukado_core)
# The same through the window's undo and redo items, drawing included, and the opening of a
# large picture.
pirukado_add_bench(bench_window SOURCES bench_window.cpp
                   LIBS pirukado_bench_samples pirukado_ui)
