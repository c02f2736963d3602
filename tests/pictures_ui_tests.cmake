# Tests of the picture commands, the size-and-colour dialog and the playback window.
if(TARGET pirukado_shell)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  pirukado_add_test(pictures_ui_test SOURCES pictures_ui_test.cpp
                    LIBS pirukado_shell Qt6::Test)
  pirukado_add_test(test_view_window_test SOURCES test_view_window_test.cpp
                    LIBS pirukado_shell Qt6::Test)
endif()
