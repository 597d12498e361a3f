# The program's only code that speaks to one operating system: plain C++, no Qt, so its tests
# also build as a Windows program of their own.
add_library(wpisownik_platform STATIC)
set_target_properties(wpisownik_platform PROPERTIES AUTOMOC OFF)
target_include_directories(wpisownik_platform PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(wpisownik_platform PRIVATE wpisownik_flags)
if(WIN32)
  set(platform_side Windows)
else()
  set(platform_side Posix)
endif()
target_sources(wpisownik_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SystemFiles${platform_side}.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemMemory${platform_side}.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemConsole${platform_side}.cpp
)
target_link_libraries(wpisownik_logic PUBLIC wpisownik_platform)
