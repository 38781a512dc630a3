# The screen editor's rules without widgets: geometry, stacking, the editor's commands and
# the undo manager. Part of the core library.
target_sources(orvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenEditor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Stacking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Undo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UndoExchange.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UndoRows.cpp
)
