# ov_module(<name> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# One static library per module folder, named ov_<name>. Sources are listed
# explicitly so that a new file is a visible change.
function(ov_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(ov_${name} STATIC ${ARG_SOURCES})
  target_include_directories(ov_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(ov_${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  ov_warnings(ov_${name})
endfunction()

# Every target of the project passes through here, so the build settings
# below reach new libraries and programs without further lines.
function(ov_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(OV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  ov_unity(${target})
endfunction()

# Unity builds: the sources of a target are compiled in batches, so that the
# standard, Qt and GoogleTest headers are parsed once per batch rather than
# once per file. Names local to a source file (anonymous namespaces, static
# functions, macros) must therefore be unique within the target's folder
# tree; a clash shows as a redefinition error in the unity build.
function(ov_unity target)
  if(OV_UNITY)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON
      UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${OV_UNITY_BATCH_SIZE})
  endif()
endfunction()

# Precompiled headers. With unity batches a library or test program is only
# a few compiler runs, so a header precompiled per target would cost more
# than it saves; instead one small host target per header set makes the
# .gch once and every user reuses it. The sets stay short: what nearly every
# file of such a target reads anyway.
#   widgets: the Qt Widgets libraries (ui/ folders)
#   gui:     the QPainter libraries (render/ folders, QtGui only)
#   gtest:   GoogleTest programs without Qt widgets
#   gtest_widgets: GoogleTest programs of the ui/ libraries
set(OV_PCH_SET_widgets <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QLayout> <QtCore/QString> <QtCore/QObject>
                       <string> <vector> <memory> <functional> <map>)
set(OV_PCH_LIBS_widgets Qt6::Widgets)
set(OV_PCH_SET_gui <QtGui/QPainter> <QtGui/QImage> <QtCore/QString> <string> <vector> <memory> <map>)
set(OV_PCH_LIBS_gui Qt6::Gui)
set(OV_PCH_SET_gtest <gtest/gtest.h> <gmock/gmock.h> <string> <vector> <memory> <filesystem> <map> <functional>)
set(OV_PCH_LIBS_gtest GTest::gtest GTest::gmock)
set(OV_PCH_SET_gtest_widgets ${OV_PCH_SET_gtest} ${OV_PCH_SET_widgets})
list(REMOVE_DUPLICATES OV_PCH_SET_gtest_widgets)
set(OV_PCH_LIBS_gtest_widgets GTest::gtest GTest::gmock Qt6::Widgets)

# ov_precompile(<target> <set> [options ...]): <target> compiles with the
# precompiled header set <set>, made once by the host target ov_pch_<set>
# with the compile options its first user gives (they must match the
# users', as GCC takes a .gch only with the options it was made with).
function(ov_precompile target set)
  if(NOT OV_PCH)
    return()
  endif()
  set(host ov_pch_${set})
  if(NOT TARGET ${host})
    set(source ${PROJECT_BINARY_DIR}/pch/${set}.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// Compiled only to make the precompiled header ${set}.\n")
    endif()
    add_library(${host} OBJECT ${source})
    target_link_libraries(${host} PRIVATE ${OV_PCH_LIBS_${set}})
    target_compile_options(${host} PRIVATE -Wall -Wextra ${ARGN})
    target_precompile_headers(${host} PRIVATE ${OV_PCH_SET_${set}})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# ov_test(<name> SOURCES ... DEPS ... [SHARDS n])
# One GoogleTest program per module (tests/<module>/), linked once. CTest runs
# it as one test so that start-up costs are paid once; a long program is run
# as n shards (GoogleTest's own sharding: every test runs in exactly one of
# them) so that one program does not hold up ctest's parallel run.
function(ov_test name)
  cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock ov_test_support)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  ov_warnings(${name})
  # GCC takes a .gch only with the code model it was made for. Qt adds
  # -fPIC to whatever links it, so every test program is compiled -fPIC,
  # like the libraries and the precompiled headers.
  target_compile_options(${name} PRIVATE -fPIC)
  # Test code drives the engines, which keep the build type's optimisation
  # in their libraries; compiled at -O1 it costs a third less compile time,
  # the larger part of a cold build, and runs as fast where the time goes.
  # Its precompiled headers are made with the same level, as GCC requires.
  set(test_optimisation $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
  target_compile_options(${name} PRIVATE ${test_optimisation})
  if(OV_UNITY)
    # In a unity batch GCC takes each test file for a header and warns that
    # TEST_F classes derive from fixtures in the file's anonymous namespace.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  # Programs that test widgets read the Qt headers in nearly every file too.
  set(pch gtest)
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "_ui$")
      set(pch gtest_widgets)
      break()
    endif()
  endforeach()
  ov_precompile(${name} ${pch} ${test_optimisation})
  # Tests keep their per-user settings in a home of the build's own, empty
  # on a fresh build as on a fresh account, never in the real one.
  set(test_home "${PROJECT_BINARY_DIR}/test-home")
  file(MAKE_DIRECTORY "${test_home}")
  set(environment "QT_QPA_PLATFORM=offscreen;OV_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;OV_TABLES=${PROJECT_SOURCE_DIR}/tables;HOME=${test_home}")
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600)
  else()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(index RANGE ${last})
      math(EXPR number "${index} + 1")
      set(test ${name}_${number}_of_${ARG_SHARDS})
      add_test(NAME ${test} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${test} PROPERTIES
        ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}"
        TIMEOUT 600)
    endforeach()
  endif()
endfunction()

# ov_benchmark(<name> SOURCES ... DEPS ...): built, not run by CI.
function(ov_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  ov_warnings(${name})
endfunction()

# ov_ui_module(<name> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# The Qt Widgets library of a module's ui/ folder (ov_<name>), with moc.
function(ov_ui_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  ov_module(${name} SOURCES ${ARG_SOURCES}
    PUBLIC_DEPS Qt6::Widgets ${ARG_PUBLIC_DEPS}
    PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
  set_target_properties(ov_${name} PROPERTIES AUTOMOC ON)
  ov_precompile(ov_${name} widgets)
endfunction()

# ov_render_module(<name> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# The QPainter library of a module's render/ folder (ov_<name>, QtGui only).
function(ov_render_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  ov_module(${name} SOURCES ${ARG_SOURCES}
    PUBLIC_DEPS Qt6::Gui ${ARG_PUBLIC_DEPS}
    PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
  ov_precompile(ov_${name} gui)
endfunction()
