# The windows of device maintenance, over the engines of this folder.
target_sources(orvane_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/OperationProgressForm.cpp
)
