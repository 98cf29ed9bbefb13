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

function(ov_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(OV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# ov_test(<name> SOURCES ... DEPS ...)
# One GoogleTest program per module (tests/<module>/); CTest runs each program
# as one test so that start-up costs are paid once.
function(ov_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock ov_test_support)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  ov_warnings(${name})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;OV_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;OV_TABLES=${PROJECT_SOURCE_DIR}/tables"
    TIMEOUT 600)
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
endfunction()
