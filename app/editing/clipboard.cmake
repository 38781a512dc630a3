# Cut, copy and paste of watches, deleting the selection and the format painter: rules
# without widgets, part of the core library.
target_sources(orvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Clipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormatPainter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Paste.cpp
)
