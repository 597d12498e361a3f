# Sources of model/: logic files go to wpisownik_logic, widget files to wpisownik_widgets.
target_sources(wpisownik_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IndexKind.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Catalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CellTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColumnOrder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageMemory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColumnSettingsList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SessionStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecentIndexes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Configuration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UndoHistory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClipboardText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexSummary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserMessages.cpp
)
