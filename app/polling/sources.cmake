# The update cycle: request planning, reading the active watches every 100 ms and the
# confirmed write of an entered value. Part of the core library.
target_sources(orvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ButtonPress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartPoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditPermission.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemoryPollingBus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PendingWrite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PollingBus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PollingContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RequestPlanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoakTrace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdateCycle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WatchReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WatchTooltip.cpp
)
