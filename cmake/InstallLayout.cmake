# Where an installed Orvane lives: the programs, both libraries, the language files and
# the demo in one folder (the program loads its libraries from its own folder), and
# links to the programs in bin/. Set before any target exists so that every program and
# library carries an RPATH of its own folder once installed, and no build-tree path.
set(ORVANE_INSTALL_DIR lib/orvane)
set(CMAKE_INSTALL_RPATH "\$ORIGIN")
set(CMAKE_INSTALL_RPATH_USE_LINK_PATH OFF)
