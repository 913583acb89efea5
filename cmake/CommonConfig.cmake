# One place for the language level, warnings and sanitizer flags; every target links it.
add_library(tolvane_common INTERFACE)
target_compile_features(tolvane_common INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
target_compile_options(tolvane_common INTERFACE
  -Wall -Wextra -Wpedantic
  -Wcast-qual -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wshadow
  $<$<BOOL:${TOLVANE_WERROR}>:-Werror>)
# Every conversion between bytes and QString names its encoding (the core's
# texts are GBK), a QByteArray never passes for a char pointer, and joined
# strings are built in one allocation.
target_compile_definitions(tolvane_common INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
  QT_USE_QSTRINGBUILDER QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
target_include_directories(tolvane_common INTERFACE ${PROJECT_SOURCE_DIR}/src)
# MinGW declares localtime_r and gmtime_r only when asked to.
if(WIN32)
  target_compile_definitions(tolvane_common INTERFACE _POSIX_THREAD_SAFE_FUNCTIONS)
endif()

# The hardening Debian builds its packages with; the sanitizer builds bring
# their own checks and leave it out.
if(NOT TOLVANE_SANITIZE AND NOT TOLVANE_FUZZ AND NOT TOLVANE_TSAN)
  target_compile_options(tolvane_common INTERFACE -fstack-protector-strong
    $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  # PE programs have no RELRO (the toolchain file sets their ASLR and DEP);
  # MinGW keeps the stack checks and fortified calls in libssp.
  if(WIN32)
    target_link_options(tolvane_common INTERFACE -fstack-protector-strong)
    target_link_libraries(tolvane_common INTERFACE ssp)
  else()
    target_link_options(tolvane_common INTERFACE -Wl,-z,relro -Wl,-z,now)
  endif()
endif()

if(TOLVANE_SANITIZE AND TOLVANE_TSAN)
  message(FATAL_ERROR "TOLVANE_SANITIZE and TOLVANE_TSAN cannot be combined")
endif()
if(TOLVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TOLVANE_FUZZ)
  # Every library gets coverage instrumentation; only the fuzz targets link the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TOLVANE_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Registers a GoogleTest executable with CTest; data files are found through TOLVANE_TEST_DATA.
# LIBS names every library the suite includes, tolvane_test_support among them.
function(tolvane_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE tolvane_common ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TOLVANE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  include(GoogleTest)
  # NO_PRETTY_VALUES: case tables are structs, whose printed bytes would make unstable test names.
  # Under wine a hung case (a box that never closes) fails at its timeout
  # instead of holding the whole run.
  set(timeout "")
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(timeout TIMEOUT 120)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    ${timeout})
endfunction()
