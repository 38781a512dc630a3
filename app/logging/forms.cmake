# The chart window: the only part of the program that links QCustomPlot.
find_package(QCustomPlotQt6 REQUIRED GLOBAL)
find_package(Qt6 REQUIRED COMPONENTS PrintSupport GLOBAL)
target_sources(orvane_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ChartForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartPlot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectCapture.cpp
)
target_link_libraries(orvane_ui PUBLIC QCustomPlotQt6::QCustomPlotQt6 Qt6::PrintSupport)
