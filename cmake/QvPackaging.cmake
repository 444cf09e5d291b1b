# The Debian package of the suite (`cpack -G DEB` in the build folder):
# every install() rule of the tree below /usr, named fudo_<version>-1_<arch>.deb.
# Its dependencies on libraries come from dpkg-shlibdeps; the fonts the
# windows draw with are named here. Included by packaging/CMakeLists.txt.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fudo)
set(CPACK_PACKAGE_VERSION ${QV_SUITE_VERSION})
set(CPACK_PACKAGE_VENDOR "Fudo developers")
set(CPACK_PACKAGE_CONTACT "Fudo developers <fudo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop suite for followers of Japanese central horse racing")
set(CPACK_PACKAGE_DESCRIPTION
    "A local race database with browsing, searches, totals, predictions by
user-made theories, recovery-rate simulation, a genetic theory search, a bet
book, race newspapers, and a registration manager that downloads and imports
the data archives. Its menu entries start the main program, the registration
manager, the theory editor, the newspaper printing and the batch prediction.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs' run path $ORIGIN leads dpkg-shlibdeps to the private
# libraries beside them, which need no package.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
