# Tests of this area: pirukado_add_test(name SOURCES ... LIBS ...)
