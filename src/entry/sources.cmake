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
)
target_sources(wpisownik_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProposalList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TypingRules.cpp
)
