include(GoogleTest)

# qv_add_library(name SOURCES ... [LIBS ...]): one deliverable, a shared library
# whose public header lives beside its sources.
function(qv_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS} PRIVATE ${A_PRIVATE_LIBS})
endfunction()

# qv_add_test(source.cpp [LIBS ...] [LABELS ...]): one GoogleTest binary of the
# current folder's tests, registered with CTest case by case. The test runs in
# its own scratch folder and finds the shared real data through QV_REALDATA.
function(qv_add_test src)
  cmake_parse_arguments(A "" "" "LIBS;LABELS" ${ARGN})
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
    QV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    QV_REALDATA_DIR="${PROJECT_SOURCE_DIR}/../shared/realdata")
  set(workdir ${CMAKE_CURRENT_BINARY_DIR}/work_${base})
  file(MAKE_DIRECTORY ${workdir})
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${workdir}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${folder};${A_LABELS}"
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${workdir}/config")
endfunction()
