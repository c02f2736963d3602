pirukado_add_test(score_test SOURCES score_test.cpp LIBS pirukado_core)
pirukado_add_test(image_test SOURCES image_test.cpp LIBS pirukado_core)
pirukado_add_test(atomic_file_test SOURCES atomic_file_test.cpp LIBS pirukado_core)
pirukado_add_test(score_file_test SOURCES score_file_test.cpp LIBS pirukado_core)
