# The language files' part of the windows: translating a window on show. The language
# files themselves are copied into the built program's Language folder, where the
# program finds them (its data folder when it runs from the build tree).
target_sources(orvane_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TranslateForm.cpp ${CMAKE_CURRENT_LIST_DIR}/LanguageMenu.cpp)
file(GLOB ORVANE_LANGUAGE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/Language/*.plf)
add_custom_target(orvane_language_files
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Language
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ORVANE_LANGUAGE_FILES} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Language
  COMMENT "Language files beside the program"
  VERBATIM)
add_dependencies(orvane_ui orvane_language_files)
