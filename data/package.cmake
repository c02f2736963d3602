# `cpack -G DEB` in a build folder makes the Debian package of what `cmake --install` puts
# in place. The libraries it needs are found by dpkg-shlibdeps; the rest is named here.
set(CPACK_PACKAGE_NAME pirukado)
set(CPACK_PACKAGE_VENDOR "The Pirukado developers")
set(CPACK_PACKAGE_CONTACT "The Pirukado developers <pirukado@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://pirukado.example.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make drawing-song animations")
set(CPACK_PACKAGE_DESCRIPTION
    "pirukado makes drawing-song animations: short animated pictures that show a drawing
being made stroke by stroke. You draw with the mouse over a background picture, every
stroke is recorded into a score of 5 tracks by 500 frames, and the score plays back and
exports as an animated GIF, WebP or PNG, a self-drawing SVG, PNG, JPEG or BMP stills and
EMF or WMF metafiles. The interface speaks Japanese or English. pirukado-cli renders and
exports score files without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Japanese interface, and Japanese names in the English one: without a font that has its characters, every label is empty
# boxes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic")
include(CPack)
