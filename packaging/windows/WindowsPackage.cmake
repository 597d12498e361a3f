# cpack -G NSIS: a Windows installer. The program with its icon, the Qt libraries and plugins
# it uses (Qt's deployment script), FreeImage.dll beside it (loaded on the first scan decoded),
# a Start-menu entry, and "Otwórz za pomocą" for .csv files. Windows tells file types by the
# last extension only, so .b.csv, .m.csv and .d.csv cannot have a type of their own: the
# program is offered for every .csv without taking it from the spreadsheet.
# wpisownik.ico was made once from ../pl.krq.wpisownik.svg (rsvg-convert, 16 to 256 pixels).
set_target_properties(wpisownik PROPERTIES WIN32_EXECUTABLE ON)
target_sources(wpisownik PRIVATE ${CMAKE_CURRENT_LIST_DIR}/wpisownik.rc)

install(TARGETS wpisownik RUNTIME DESTINATION bin)
find_file(WPISOWNIK_FREEIMAGE_DLL FreeImage.dll PATH_SUFFIXES bin REQUIRED)
install(FILES ${WPISOWNIK_FREEIMAGE_DLL} DESTINATION bin)
qt_generate_deploy_app_script(TARGET wpisownik OUTPUT_SCRIPT deploy_script
                              NO_TRANSLATIONS NO_UNSUPPORTED_PLATFORM_ERROR)
install(SCRIPT ${deploy_script})

set(CPACK_PACKAGE_NAME Wpisownik)
set(CPACK_PACKAGE_VENDOR "KRQ")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "KRQ Wpisownik")
set(CPACK_PACKAGE_EXECUTABLES wpisownik "KRQ Wpisownik")
set(CPACK_NSIS_DISPLAY_NAME "KRQ Wpisownik")
set(CPACK_NSIS_PACKAGE_NAME "KRQ Wpisownik")
set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_LIST_DIR}/wpisownik.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_CURRENT_LIST_DIR}/wpisownik.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\\\wpisownik.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [=[
  WriteRegStr HKCU "Software\Classes\KRQ.Wpisownik.Indeks" "" "Indeks KRQ Wpisownik"
  WriteRegStr HKCU "Software\Classes\KRQ.Wpisownik.Indeks\DefaultIcon" "" "$INSTDIR\bin\wpisownik.exe,0"
  WriteRegStr HKCU "Software\Classes\KRQ.Wpisownik.Indeks\shell\open\command" "" '"$INSTDIR\bin\wpisownik.exe" "%1"'
  WriteRegStr HKCU "Software\Classes\.csv\OpenWithProgids" "KRQ.Wpisownik.Indeks" ""
]=])
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [=[
  DeleteRegValue HKCU "Software\Classes\.csv\OpenWithProgids" "KRQ.Wpisownik.Indeks"
  DeleteRegKey HKCU "Software\Classes\KRQ.Wpisownik.Indeks"
]=])
include(CPack)
