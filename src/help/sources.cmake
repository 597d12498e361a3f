# Sources of help/: the guide "Podręcznik" and F1.
target_sources(wpisownik_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GuideKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuideWindow.cpp
)
target_sources(wpisownik_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GuideSections.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuideText.cpp
)
