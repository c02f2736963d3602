# Benchmarks of this area: pirukado_add_bench(name SOURCES ... LIBS ...)
