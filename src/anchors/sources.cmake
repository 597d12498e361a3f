# Sources of anchors/: where on its scan each row was typed. All logic.
target_sources(wpisownik_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AnchorBook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnchorFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnchorSideFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinePitch.cpp
)
