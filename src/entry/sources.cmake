# Sources of entry/: logic files go to wpisownik_logic, widget files to wpisownik_widgets.
target_sources(wpisownik_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Utf8Cut.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PolishCollation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CountRanking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NameDictionary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dictionaries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WholeNumber.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewRowFill.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompletionStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CellPaste.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GivenNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatinNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FillFromRow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LearnedTabStops.cpp
)
# The given names and their Latin and German forms, read when first needed.
cmake_path(SET wpisownik_names_dir NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../../resources")
qt_add_resources(wpisownik_logic given_names PREFIX /names
  BASE ${wpisownik_names_dir}
  FILES ${wpisownik_names_dir}/imiona.txt ${wpisownik_names_dir}/formy-imion.txt)
target_sources(wpisownik_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProposalList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TypingRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColumnAutoFill.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatinNameCommand.cpp
)
