# Tests of this area: pirukado_add_test(name SOURCES ... LIBS ...)
pirukado_add_test(bmp_test SOURCES bmp_test.cpp LIBS pirukado_core)
pirukado_add_test(contour_test SOURCES contour_test.cpp LIBS pirukado_core)
pirukado_add_test(playback_test SOURCES playback_test.cpp LIBS pirukado_core)
