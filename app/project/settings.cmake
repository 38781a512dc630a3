# Settings, start-up, users and project levels: sources of orvane_core, with the platform
# pieces they stand on (system information, window placement, restart launcher).
find_package(Qt6 REQUIRED COMPONENTS Network)
target_link_libraries(orvane_core PUBLIC Qt6::Network)
target_sources(orvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../platform/PlacementStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../platform/ProgramFolders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../platform/RestartLauncher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../platform/SystemInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DiskLogger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirstRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirstStart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimulatedDemoBus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IniSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Login.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoginAutoLogon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Preferences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectLevels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectLevelsIni.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartUpLogo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartUpPlacement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartUpSplash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartUpSwitches.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Users.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UsersModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UsersService.cpp
)
