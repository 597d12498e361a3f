# Sources of grid/: logic files go to wpisownik_logic, widget files to wpisownik_widgets.
target_sources(wpisownik_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CellEditor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CellTextPainter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColumnFit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridColumns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexGridEditing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexGridModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexGridMoves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexGridPaint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexGridSelection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexColumns.cpp
)
