# The Debian package of the installed tree, made by CPack (scripts/package.sh runs it). Its
# version is the project's; its dependencies are those of the libraries the programs link, as
# dpkg-shlibdeps finds them (Qt, WebKit, GL, the C++ run time). The product's own libraries are
# private, in /usr/lib/orvel, found through their relative run paths.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Geo View developers")
set(CPACK_PACKAGE_CONTACT "Geo View developers <geoview@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graph viewer that draws graphs over an offline map")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Orvel opens a graph (GraphML, CSV tables or a saved project) and draws it over\n"
  "an interactive web map, over a polygon map or on a textured globe, placing each\n"
  "node by its latitude and longitude or by geocoding its address. The map tiles,\n"
  "the map scripting library and the geocoder are built in, so nothing reaches the\n"
  "network. Includes polysimplify, which thins OpenStreetMap .poly files.")
# Installed with DESTDIR into /usr, whatever prefix the build was configured with, so that the
# files written at install time (the desktop entries) name /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Software OpenGL where the machine has no driver of its own, and a font for the labels.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, fonts-dejavu-core")
include(CPack)
