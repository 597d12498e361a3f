# Sources of files/: logic files go to wpisownik_logic, widget files to wpisownik_widgets.
target_sources(wpisownik_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IndexFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FieldScanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexBackup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexFileStamp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexHeldElsewhere.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexLoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexJoin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JournalChecksum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JournalFingerprint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JournalFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JournalReplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JournalFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderSync.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JournalSync.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JournalBaseWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Journal.cpp
)
target_sources(wpisownik_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IndexLifecycle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexRecovery.cpp
)
