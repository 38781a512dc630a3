# The screen editor's windows: the undo window and the history drop-downs.
target_sources(orvane_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UndoForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UndoHistoryList.cpp
)
