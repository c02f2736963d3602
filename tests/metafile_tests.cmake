# Metafile export: the recording canvas, the EMF/WMF/SVG writers, the vector renderer and
# the batch command. Written files are read back by libemf2svg and libwmf.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBWMF REQUIRED IMPORTED_TARGET libwmf)
find_library(EMF2SVG_LIBRARY emf2svg REQUIRED)
find_path(EMF2SVG_INCLUDE_DIR emf2svg.h REQUIRED)

add_library(pirukado_metafile_check STATIC metafile_check.cpp)
target_include_directories(pirukado_metafile_check PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
                           PRIVATE ${EMF2SVG_INCLUDE_DIR})
target_link_libraries(pirukado_metafile_check PUBLIC pirukado_core ${EMF2SVG_LIBRARY} PkgConfig::LIBWMF)
pirukado_warnings(pirukado_metafile_check)

pirukado_add_test(metafile_writer_test SOURCES metafile_writer_test.cpp LIBS pirukado_core)
pirukado_add_test(metafile_emf_writer_test SOURCES metafile_emf_writer_test.cpp
                  LIBS pirukado_core pirukado_metafile_check)
pirukado_add_test(metafile_wmf_writer_test SOURCES metafile_wmf_writer_test.cpp
                  LIBS pirukado_core pirukado_metafile_check)
pirukado_add_test(metafile_svg_writer_test SOURCES metafile_svg_writer_test.cpp LIBS pirukado_core)
pirukado_add_test(metafile_vector_renderer_test SOURCES metafile_vector_renderer_test.cpp
                  LIBS pirukado_core pirukado_metafile_check)
pirukado_add_test(cli_meta_test SOURCES cli_meta_test.cpp
                  LIBS pirukado_core pirukado_metafile_check)
add_dependencies(cli_meta_test pirukado-cli)
