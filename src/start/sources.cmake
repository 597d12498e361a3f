# Sources of start/: the page shown while no index is open.
target_sources(wpisownik_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StartPage.cpp
)
target_sources(wpisownik_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RecentIndexText.cpp
)
