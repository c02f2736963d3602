# Tests of this area: pirukado_add_test(name SOURCES ... LIBS ...)
pirukado_add_test(stroke_recorder_test SOURCES stroke_recorder_test.cpp LIBS pirukado_core)
pirukado_add_test(grid_cursor_test SOURCES grid_cursor_test.cpp LIBS pirukado_core)
if(TARGET pirukado_shell)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  pirukado_add_test(score_grid_widget_test SOURCES score_grid_widget_test.cpp
    LIBS pirukado_shell Qt6::Test)
endif()
