# Sources of dialogs/: logic files go to wpisownik_logic, widget files to wpisownik_widgets.
target_sources(wpisownik_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DialogButtons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtPolishTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpDownButtons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColumnSettingsDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigurationDialog.cpp
)
