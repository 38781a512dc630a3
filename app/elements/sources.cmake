# The screen elements' rules: press zones, grid moves, menu states and what the passive
# kinds show. Part of the core library; the widgets are in forms.cmake.
target_sources(orvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ElementContent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ElementEditing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ElementLook.cpp
)
