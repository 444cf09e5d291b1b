# Checks that building and testing left the source tree as git has it: no
# test output, no scratch folder, no file a build step wrote beside the
# sources. Run by CTest before every other test and after them
# (qv_add_tree_check).
#   cmake -DROOT=<source root> -DSNAPSHOT=<file> -DMODE=before -P cmake/check_clean_tree.cmake
#   cmake -DROOT=<source root> -DSNAPSHOT=<file> -DMODE=after -P cmake/check_clean_tree.cmake
# before writes what git status shows into SNAPSHOT; after prints what git
# shows beyond it and fails when there is anything. Both pass, saying why,
# when git is missing or the source tree is not a checkout of its own.

cmake_policy(SET CMP0007 NEW)
find_program(GIT git)
if(NOT GIT)
  message("git is not installed: the source tree is not checked")
  return()
endif()

execute_process(COMMAND ${GIT} -C ${ROOT} rev-parse --show-toplevel
  RESULT_VARIABLE not_checkout OUTPUT_VARIABLE top ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REAL_PATH "${ROOT}" root)
if(NOT not_checkout EQUAL 0 OR top STREQUAL "")
  message("${ROOT} is not a git checkout: the source tree is not checked")
  return()
endif()
file(REAL_PATH "${top}" top)
if(NOT top STREQUAL root)
  message("${ROOT} lies inside the checkout ${top}, not a checkout of its own: the source tree is not checked")
  return()
endif()

execute_process(COMMAND ${GIT} -C ${ROOT} status --porcelain
  RESULT_VARIABLE failed OUTPUT_VARIABLE status ERROR_VARIABLE error)
if(NOT failed EQUAL 0)
  message(FATAL_ERROR "git status failed in ${ROOT}: ${error}")
endif()
if(MODE STREQUAL "before")
  file(WRITE "${SNAPSHOT}" "${status}")
  message("noted the source tree's state before the tests")
  return()
endif()
set(before "")
if(EXISTS "${SNAPSHOT}")
  file(READ "${SNAPSHOT}" before)
endif()
string(REPLACE "\n" ";" before_lines "${before}")
string(REPLACE "\n" ";" now_lines "${status}")
set(left "")
foreach(line ${now_lines})
  list(FIND before_lines "${line}" at)
  if(at LESS 0)
    string(APPEND left "\n  ${line}")
  endif()
endforeach()
if(NOT left STREQUAL "")
  message("a build step or a test left or changed these:${left}")
  message(FATAL_ERROR "the source tree is not clean")
endif()
message("the tests left the source tree as they found it")
