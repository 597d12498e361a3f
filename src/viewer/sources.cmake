# Sources of viewer/: logic files go to wpisownik_logic, widget files to wpisownik_widgets.
target_sources(wpisownik_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AveragedCopies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExifOrientation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FreeImageLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageAdjustments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JpegDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JpegStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RowBands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ruler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanBuffers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanTreeModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanTreeNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UprightCopy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ViewerKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Viewport.cpp
)
# libjpeg-turbo decodes JPEG scans itself, into reused memory and at reduced sizes; FreeImage,
# loaded at run time, the other formats.
find_package(JPEG REQUIRED)
target_link_libraries(wpisownik_logic PRIVATE FreeImage::Headers JPEG::JPEG)
target_sources(wpisownik_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ImageFixStrip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanTree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanTreePaths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanViewer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanViewerDisplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanViewerKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanViewerLines.cpp
)
