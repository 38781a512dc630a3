# The screen elements' widgets and the value input dialog, over the rules of this folder.
target_sources(orvane_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ButtonElement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ElementDrawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ElementWidgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GaugeElement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlyphWidths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageElement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MyGauge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopupMenus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShapeElement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextElements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextMeasure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ValueImageElement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ValueLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VisualElement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WatchElement.cpp
)
