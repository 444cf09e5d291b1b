# Checks that building and testing left the source tree as git has it: no
# test output, no scratch folder, no file a build step wrote beside the
# sources. Run by CTest after every other test (qv_add_tree_check).
#   cmake -DROOT=<source root> -P cmake/check_clean_tree.cmake
# Prints what git reports and fails when it reports anything; passes, saying
# why, when git is missing or the source tree is not a checkout of its own.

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
if(NOT status STREQUAL "")
  string(REGEX REPLACE "\n$" "" status "${status}")
  string(REPLACE "\n" "\n  " status "${status}")
  message("a build step or a test left or changed these (or they are not committed yet):\n  ${status}")
  message(FATAL_ERROR "the source tree is not clean")
endif()
message("the source tree is clean")
