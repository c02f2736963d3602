# Tests of this area: pirukado_add_test(name SOURCES ... LIBS ...)
pirukado_add_test(gif_writer_test SOURCES gif_writer_test.cpp LIBS pirukado_core gif)
pirukado_add_test(gif_lzw_test SOURCES gif_lzw_test.cpp LIBS pirukado_core gif)
pirukado_add_test(gif_color_reduction_test SOURCES gif_color_reduction_test.cpp LIBS pirukado_core)
pirukado_add_test(gif_halftone_test SOURCES gif_halftone_test.cpp LIBS pirukado_core)
pirukado_add_test(gif_frame_optimizer_test SOURCES gif_frame_optimizer_test.cpp
                  LIBS pirukado_core gif)
pirukado_add_test(gif_build_test SOURCES gif_build_test.cpp LIBS pirukado_core gif)
