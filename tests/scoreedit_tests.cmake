# Tests of this area: pirukado_add_test(name SOURCES ... LIBS ...)
pirukado_add_test(score_clipboard_test SOURCES score_clipboard_test.cpp LIBS pirukado_core)
pirukado_add_test(score_transform_test SOURCES score_transform_test.cpp LIBS pirukado_core)
pirukado_add_test(score_adjust_test SOURCES score_adjust_test.cpp LIBS pirukado_core)
