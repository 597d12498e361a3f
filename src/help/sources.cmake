# Sources of help/: the guide "Podręcznik" and F1.
target_sources(wpisownik_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GuideKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuideWindow.cpp
)
target_sources(wpisownik_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GuideMessages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuideSections.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuideText.cpp
)

# Writes the guide's tables of messages anew from the catalogue:
# cmake --build <build dir> --target guide_messages
add_executable(wpisownik_guide_messages EXCLUDE_FROM_ALL
  ${CMAKE_CURRENT_LIST_DIR}/GuideMessagesTool.cpp)
target_link_libraries(wpisownik_guide_messages PRIVATE wpisownik_logic)
add_custom_target(guide_messages
  COMMAND wpisownik_guide_messages ${PROJECT_SOURCE_DIR}/docs/podrecznik.md
  COMMENT "The guide's tables of messages from the catalogue")
