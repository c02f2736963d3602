# Line art in: a 1,000-path SVG and a 2,000 x 2,000 scan.
pirukado_add_bench(bench_lineart SOURCES bench_lineart.cpp LIBS pirukado_core)
