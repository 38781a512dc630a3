# The data log, its reader, the chart's point store and geometry, the value export and
# the information block: logic of the logging and chart windows, part of the core.
target_sources(orvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DataLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogCsv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogDisk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogFileNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogHeader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogLineTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogSchedule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogValueText.cpp
)
target_sources(orvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ChartGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogNumbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PointStore.cpp
)
target_sources(orvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ChartColors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartFileLoad.cpp
)
target_sources(orvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/InfoBlock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ValueExport.cpp
)
