# FreeImage's header as an imported target: Debian ships no CMake package for it. The library
# itself is not linked: it is loaded when the first scan is decoded (viewer/FreeImageLibrary).
find_path(FREEIMAGE_INCLUDE_DIR FreeImage.h REQUIRED)
add_library(FreeImage::Headers INTERFACE IMPORTED)
set_target_properties(FreeImage::Headers PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${FREEIMAGE_INCLUDE_DIR}")
