# The install layout and the Debian package (scripts/package). Only a build with the
# program has something to install.
if(NOT TARGET orvane OR ORVANE_FUZZ)
  return()
endif()
set(package_dir ${PROJECT_SOURCE_DIR}/resources/package)

# The demo project beside the built program, as it lies beside the installed one (the
# first start's simulated bus opens it from there).
add_custom_target(orvane_demo_files
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources/demo
          ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/demo
  COMMENT "Demo project beside the program" VERBATIM)
add_dependencies(orvane orvane_demo_files)

install(TARGETS orvane orvane-cli orvane-sim RUNTIME DESTINATION ${ORVANE_INSTALL_DIR})
# Loaded with dlopen, never run: no executable bit.
install(TARGETS buslink nvscan LIBRARY DESTINATION ${ORVANE_INSTALL_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# Marks the folder as installed: the program then keeps its files in the per-user data
# folder even where it could write beside itself (root).
file(WRITE ${CMAKE_BINARY_DIR}/package/orvane.installed
     "This folder is an installed Orvane; its files live in the per-user data folder.\n")
install(FILES ${CMAKE_BINARY_DIR}/package/orvane.installed DESTINATION ${ORVANE_INSTALL_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/Language/ DESTINATION ${ORVANE_INSTALL_DIR}/Language)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/demo/ DESTINATION ${ORVANE_INSTALL_DIR}/demo)
foreach(program orvane orvane-cli orvane-sim)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK ../${ORVANE_INSTALL_DIR}/${program} \"\${bin}/${program}\" SYMBOLIC)")
endforeach()

install(FILES ${package_dir}/orvane.desktop DESTINATION share/applications)
install(FILES ${package_dir}/orvane.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${package_dir}/orvane-mime.xml DESTINATION share/mime/packages RENAME orvane.xml)
install(FILES ${package_dir}/60-orvane-ftdi.rules DESTINATION lib/udev/rules.d)
install(FILES ${package_dir}/copyright DESTINATION share/doc/orvane)

# Debian wants manual pages and the changelog compressed, without a time stamp.
set(compressed)
foreach(source man/orvane.1 man/orvane-cli.1 man/orvane-sim.1 package/changelog)
  get_filename_component(name ${source} NAME)
  set(output ${CMAKE_BINARY_DIR}/package/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
    COMMAND sh -c "gzip -9n -c '${PROJECT_SOURCE_DIR}/resources/${source}' > '${output}'"
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/${source} VERBATIM)
  list(APPEND compressed ${output})
endforeach()
add_custom_target(orvane_package_files ALL DEPENDS ${compressed})
install(FILES ${CMAKE_BINARY_DIR}/package/orvane.1.gz ${CMAKE_BINARY_DIR}/package/orvane-cli.1.gz
              ${CMAKE_BINARY_DIR}/package/orvane-sim.1.gz
        DESTINATION share/man/man1)
install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION share/doc/orvane)

# The manual pages are made from the programs' --help; this test fails when they drift.
if(BUILD_TESTING)
  add_test(NAME ManPages.InStepWithHelp
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/manpages --check $<TARGET_FILE_DIR:orvane-cli>)
  set_tests_properties(ManPages.InStepWithHelp PROPERTIES LABELS package)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane developers")
set(CPACK_PACKAGE_CONTACT "Orvane developers <orvane@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "service tool for heating-appliance controllers")
set(CPACK_PACKAGE_DESCRIPTION "Orvane finds the controllers on a heating appliance's serial bus, reads and
writes their memories, shows project screens of live values, logs and charts
them, and reads out error and data logs. It comes with orvane-cli for scripts
and orvane-sim, a simulated bus to try it without hardware.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Our own maintainer scripts apply the udev rule to adapters already plugged in. They also
# keep CPack from adding ldconfig calls: the libraries lie in the program's own folder,
# which the dynamic loader never searches.
foreach(script postinst postrm)
  configure_file(${package_dir}/udev-refresh ${CMAKE_BINARY_DIR}/package/${script} COPYONLY)
  list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/package/${script})
endforeach()
set(CPACK_STRIP_FILES ON)
include(CPack)
