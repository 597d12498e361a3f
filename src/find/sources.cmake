# Sources of find/: logic files go to wpisownik_logic, widget files to wpisownik_widgets.
target_sources(wpisownik_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TextFold.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CellPattern.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CellSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CellReplace.cpp
)
target_sources(wpisownik_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FindBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FindCommands.cpp
)
