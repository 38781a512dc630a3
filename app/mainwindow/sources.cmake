# The main window's rules without widgets: command gating, the screen's geometry, input
# rules and the project flows. Part of the core library.
target_sources(orvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CommandGating.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainProjectHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectFlow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WatchesList.cpp
)
