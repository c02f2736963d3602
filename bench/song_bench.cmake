# A 60-minute song in the window: memory beyond its file (bench/song_memory.sh runs it).
if(TARGET pirukado_ui)
  add_executable(song_memory song_memory.cpp)
  target_include_directories(song_memory PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(song_memory PRIVATE pirukado_ui)
  pirukado_warnings(song_memory)
endif()
