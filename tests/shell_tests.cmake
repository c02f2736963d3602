# Tests of this area: pirukado_add_test(name SOURCES ... LIBS ...)
if(TARGET pirukado_shell)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  pirukado_add_test(shell_shown_display_test SOURCES shell_shown_display_test.cpp
                    LIBS pirukado_shell)
  pirukado_add_test(shell_spin_edit_test SOURCES shell_spin_edit_test.cpp
                    LIBS pirukado_shell Qt6::Test)
  pirukado_add_test(shell_main_window_test SOURCES shell_main_window_test.cpp
                    LIBS pirukado_shell Qt6::Test)
  pirukado_add_test(shell_drawing_test SOURCES shell_drawing_test.cpp
                    LIBS pirukado_shell Qt6::Test)
  pirukado_add_test(shell_save_commands_test SOURCES shell_save_commands_test.cpp
                    LIBS pirukado_shell Qt6::Test gif pirukado_metafile_check)
endif()
if(TARGET pirukado_shell)
  pirukado_add_test(shell_score_commands_test SOURCES shell_score_commands_test.cpp
                    LIBS pirukado_shell Qt6::Test)
endif()
