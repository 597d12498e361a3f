# Sources of app/: the main window and start-up (main.cpp is the executable's own).
target_sources(wpisownik_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AllShortcuts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnchorCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandGuard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompareCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirstFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GatherCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridFontSize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramIcon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtPrompter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RowScanFollower.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecentIndexesMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SessionMemory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SplitterSlot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartPageCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartupProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SummaryWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TabStopCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VerifyCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowDrops.cpp
)
# Logic of app/.
target_sources(wpisownik_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartArguments.cpp
)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp PROPERTIES
  COMPILE_DEFINITIONS WPISOWNIK_VERSION="${PROJECT_VERSION}")
