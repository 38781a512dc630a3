# The device lists' windows, over the models of this folder.
target_sources(orvane_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BusAddressForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BusOverviewForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandFramesForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceListForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceListGridView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WriteSettingsForm.cpp
)
