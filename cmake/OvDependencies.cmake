# Libraries of the stack. Each module links only what it needs; Qt is found
# here once so that ui/ and render/ folders can link it, engines never do.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PostgreSQL REQUIRED)
find_package(pugixml REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# Workbooks: older binary .xls files are read through libfreexl, new ones
# written through libxlsxwriter.
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(LIBTIFF REQUIRED IMPORTED_TARGET libtiff-4)

find_path(FREEIMAGE_INCLUDE_DIR FreeImage.h)
find_library(FREEIMAGE_LIBRARY freeimage)
if(FREEIMAGE_INCLUDE_DIR AND FREEIMAGE_LIBRARY)
  add_library(FreeImage::FreeImage UNKNOWN IMPORTED)
  set_target_properties(FreeImage::FreeImage PROPERTIES
    IMPORTED_LOCATION ${FREEIMAGE_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${FREEIMAGE_INCLUDE_DIR})
else()
  message(FATAL_ERROR "FreeImage not found: run scripts/setup")
endif()

# Fixed-function OpenGL 1.x and GLU of the 3D scenes (Mesa).
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
if(NOT TARGET OpenGL::GLU)
  message(FATAL_ERROR "GLU not found: run scripts/setup")
endif()

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Svg OpenGL OpenGLWidgets Network DBus)
set(CMAKE_AUTOMOC OFF)

if(OV_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(OV_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
