# Sources of compare/: the open index beside another index of the same pages. Logic files go
# to wpisownik_logic, widget files to wpisownik_widgets.
target_sources(wpisownik_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ComparedFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RowPairing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexComparison.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompareCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompareSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ComparisonSummary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DifferenceListModel.cpp
)
target_sources(wpisownik_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ComparePanel.cpp
)
