# The watch editor's dialog, over the rules in sources.cmake.
target_sources(orvane_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/WatchForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WatchFormBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WatchFormBuilderPages.cpp
)
target_sources(orvane_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MainWatchEditor.cpp)
