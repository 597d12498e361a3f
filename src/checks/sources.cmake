# Sources of checks/: the checks of a register, all logic.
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
  ${CMAKE_CURRENT_LIST_DIR}/RegisterChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentChecks.cpp
)
