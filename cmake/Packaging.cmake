# `make package`: a Debian package of the installed files (cpack -G DEB), installing under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plovenix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Plovenix developers")
set(CPACK_PACKAGE_CONTACT "The Plovenix developers <plovenix@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop multi-timer with alarms, a time signal and stopwatches")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "One window holds a row of tabs, each an independent countdown or time-of-day\n alarm. When a timer ends the window comes back from the tray, stays on top\n and plays the timer's alarm sound. Also a periodic time signal, stopwatches,\n an analog clock, a memo pad and a hard disk sleep prevention tool.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The shared libraries the program links (Qt, ICU) come from dpkg-shlibdeps; Qt's X11 platform
# plugin, ALSA (at the first sound), libsndfile (at the first sound file) and libblkid (at the first
# superblock read) are loaded at run time, so no library names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libasound2, libsndfile1, libblkid1")
# The fixed-pitch Japanese font the screens are laid out for.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic")
set(CPACK_STRIP_FILES ON)
include(CPack)
