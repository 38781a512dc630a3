# The windows of device maintenance over the engines of this folder, and the menu
# entries that run them with the program's dialogs.
target_sources(orvane_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BoilerMatrixForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandFrameForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ErrorLogForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HistoryForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MaintenanceMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemoryReadoutForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationProgressForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TestModeForm.cpp
)
