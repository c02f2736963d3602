# Tests of this area: pirukado_add_test(name SOURCES ... LIBS ...)
pirukado_add_test(gif_writer_test SOURCES gif_writer_test.cpp LIBS pirukado_core gif)
pirukado_add_test(gif_lzw_test SOURCES gif_lzw_test.cpp LIBS pirukado_core gif)
