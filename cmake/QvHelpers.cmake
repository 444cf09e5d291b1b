include(GoogleTest)

# qv_add_library(name SOURCES ... [LIBS ...]): one deliverable, a shared library
# whose public header lives beside its sources. Only the project root is
# exported: other targets include "folder/header.h", and which headers of a
# folder they may name is held by the test includes_follow_the_layers.
function(qv_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS} PRIVATE ${A_PRIVATE_LIBS})
endfunction()

# qv_add_test(source.cpp [LIBS ...]): one GoogleTest binary of the
# current folder's tests, registered with CTest case by case. The test runs in
# its own work folder, labelled with the library's name, with
# XDG_CONFIG_HOME there and QT_QPA_PLATFORM=offscreen; the shared real data (the cache variable
# QV_REALDATA_DIR) is found through qvdatagen's real_race_days().
function(qv_add_test src)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  get_filename_component(base ${src} NAME_WE)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(folder STREQUAL "tests")
    get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
    get_filename_component(folder ${parent} NAME)
  endif()
  set(target ${folder}_${base})
  add_executable(${target} ${src})
  target_link_libraries(${target} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${target} PRIVATE
    QV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  set(workdir ${CMAKE_CURRENT_BINARY_DIR}/work_${base})
  file(MAKE_DIRECTORY ${workdir})
  # The discovery flattens PROPERTIES into one list, so no value may be a
  # list itself: one label, and each environment setting through a property
  # of its own. The test's settings live in its work folder, never in the
  # user's.
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${workdir}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES FIXTURES_REQUIRED qv_source_tree
               LABELS "${folder}"
               ENVIRONMENT "XDG_CONFIG_HOME=${workdir}/config"
               ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
  qv_before_tree_check()
endfunction()

# qv_add_asan_test(name SOURCES ... [INCLUDES ...] [LIBS ...] [LABELS ...]
# [SCRATCH]): sources built once more with AddressSanitizer and UBSan into
# one GoogleTest program in this same build tree, run by CTest as one test
# (ctest -L asan). SCRATCH runs it in a work folder of its own, with the
# test data definitions of qv_add_test.
function(qv_add_asan_test name)
  cmake_parse_arguments(A "SCRATCH" "" "SOURCES;INCLUDES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${A_INCLUDES} ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(${name} PRIVATE -fsanitize=address,undefined)
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  set(workdir ${CMAKE_CURRENT_BINARY_DIR})
  if(A_SCRATCH)
    set(workdir ${CMAKE_CURRENT_BINARY_DIR}/work_${name})
    file(MAKE_DIRECTORY ${workdir})
    target_compile_definitions(${name} PRIVATE
      QV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
      QV_REALDATA_DIR="${QV_REALDATA_DIR}")
  endif()
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${workdir})
  set_tests_properties(${name} PROPERTIES
    LABELS "${A_LABELS};asan"
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1")
  qv_before_tree_check()
endfunction()

# qv_add_sanitized_library(name SOURCES ... [LIBS ...]): a library's sources
# built once more, with AddressSanitizer and UBSan, as a static library for
# the programs of qv_add_asan_test (built only when one of them needs it).
function(qv_add_sanitized_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC EXCLUDE_FROM_ALL ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# Translation units that include Qt headers are compiled with UTF-8 string
# literals: the C++20 <chrono> that Qt's headers pull in holds a literal that
# CP932 cannot encode. Such files hold no non-ASCII text at all (their texts
# come from plain classes as CP932 and cross through qv::to_qstring); the
# test qt_sources_are_ascii checks it.
#   qv_exec_charset_utf8(source ...)          sources of the calling folder
#   qv_exec_charset_utf8(TARGETS target ...)  every source of these targets
function(qv_exec_charset_utf8)
  cmake_parse_arguments(A "" "" "TARGETS" ${ARGN})
  set(files)
  foreach(src ${A_UNPARSED_ARGUMENTS})
    set_source_files_properties(${src} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      PROPERTIES COMPILE_OPTIONS "-fexec-charset=UTF-8")
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND files ${abs})
  endforeach()
  foreach(t ${A_TARGETS})
    target_compile_options(${t} PRIVATE -fexec-charset=UTF-8)
    get_target_property(srcs ${t} SOURCES)
    get_target_property(dir ${t} SOURCE_DIR)
    foreach(src ${srcs})
      if(src MATCHES "\\.(cpp|h)$")
        get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${dir})
        list(APPEND files ${abs})
      endif()
    endforeach()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QV_UTF8_LITERAL_SOURCES ${files})
endfunction()

# Called once at the end of the top-level list: every include of a library or
# program names only folders it links, and of those only public headers.
function(qv_add_include_check)
  add_test(NAME includes_follow_the_layers
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake)
  set_tests_properties(includes_follow_the_layers PROPERTIES LABELS "build")
endfunction()

# Called once at the end of the top-level list: the check of the sources
# registered above.
function(qv_add_ascii_check)
  get_property(files GLOBAL PROPERTY QV_UTF8_LITERAL_SOURCES)
  if(files)
    list(REMOVE_DUPLICATES files)
    add_test(NAME qt_sources_are_ascii
      COMMAND sh -c "! LC_ALL=C grep -nP '[^\\x00-\\x7F]' \"$@\"" check ${files})
    set_tests_properties(qt_sources_are_ascii PROPERTIES LABELS "build")
  endif()
endfunction()

# The check that the tests leave the source tree clean: source_tree_before
# notes what git status shows before any test runs (the fixture's setup) and
# source_tree_is_clean, after every other test and alone (its cleanup), fails
# on anything that was not there before. A clean checkout must stay clean;
# a developer's own changes are not the tests'. qv_add_test gives the fixture
# to the GoogleTest cases it discovers; every other test of a folder that uses
# these helpers gets it at the end of the folder's list, from a call deferred
# there once per folder.
function(qv_before_tree_check)
  get_property(deferred DIRECTORY PROPERTY QV_TREE_CHECK_DEFERRED)
  if(NOT deferred)
    set_property(DIRECTORY PROPERTY QV_TREE_CHECK_DEFERRED TRUE)
    cmake_language(DEFER CALL qv_require_clean_tree_check)
  endif()
endfunction()

function(qv_require_clean_tree_check)
  get_property(tests DIRECTORY PROPERTY TESTS)
  list(REMOVE_ITEM tests source_tree_before source_tree_is_clean)
  if(tests)
    set_property(TEST ${tests} APPEND PROPERTY FIXTURES_REQUIRED qv_source_tree)
  endif()
endfunction()

# Called once at the end of the top-level list: fails when git status of the
# source tree shows more after the suite than before it
# (cmake/check_clean_tree.cmake).
function(qv_add_tree_check)
  set(snapshot ${PROJECT_BINARY_DIR}/source_tree_before.txt)
  add_test(NAME source_tree_before
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DSNAPSHOT=${snapshot} -DMODE=before
            -P ${PROJECT_SOURCE_DIR}/cmake/check_clean_tree.cmake)
  set_tests_properties(source_tree_before PROPERTIES
    FIXTURES_SETUP qv_source_tree RUN_SERIAL TRUE LABELS "build")
  add_test(NAME source_tree_is_clean
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DSNAPSHOT=${snapshot} -DMODE=after
            -P ${PROJECT_SOURCE_DIR}/cmake/check_clean_tree.cmake)
  set_tests_properties(source_tree_is_clean PROPERTIES
    FIXTURES_CLEANUP qv_source_tree RUN_SERIAL TRUE LABELS "build")
  qv_before_tree_check()
endfunction()
