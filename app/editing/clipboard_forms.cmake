# The main window's cut, copy, paste, delete and format painter, and the painter's
# options dialog.
target_sources(orvane_ui PRIVATE
  ${PROJECT_SOURCE_DIR}/app/ui/FormatPainterOptionsForm.cpp
  ${PROJECT_SOURCE_DIR}/app/ui/MainFormClipboard.cpp
)
