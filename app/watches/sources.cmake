# The watch editor's rules: pages per type, the form's contents, picking labels, the
# checks and "Ok". Part of the core library; the dialog is in forms.cmake.
target_sources(orvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/WatchFormActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WatchFormChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WatchFormFields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WatchFormLabels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WatchFormOk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WatchFormPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WatchFormState.cpp
)
