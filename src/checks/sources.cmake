# Sources of checks/: logic files go to wpisownik_logic, widget files to wpisownik_widgets.
target_sources(wpisownik_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Finding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShownText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CellRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirstNameExceptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PersonRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CheckedColumns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CheckedIndex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RowChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActSequence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActRepeats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CheckCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProblemListModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanFolderNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanNamesReader.cpp
)
target_sources(wpisownik_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CheckMarks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CheckPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexChecker.cpp
)
