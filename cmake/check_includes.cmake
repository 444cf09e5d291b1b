# Checks that every library and program includes only what it links, by the
# layering rule of docs/architecture.md, and that an include from another
# folder names one of that folder's public headers.
#   cmake -DROOT=<source root> -P cmake/check_includes.cmake
# Prints each crossing and fails when there is one.

# Folder: the folders it may include besides itself and platform/.
set(links_qvutil "")
set(links_qvstore "qvutil")
set(links_qvpage "")
set(links_qvdib "")
set(links_ZbGrid "")
set(links_qvbase "qvstore;qvutil;qvdib")
set(links_qvmodel "qvbase;qvstore;qvutil")
set(links_qvfetch "")
set(links_qvdial "")
set(links_qvmail "")
set(links_qvoption "qvbase;qvutil;qvfolder;qvdial")
set(links_qvfolder "")
set(links_qvpaper "qvbase;qvutil")
set(links_qvcond "qvbase;qvutil")
set(links_qvbet "qvutil")
# qvbet2 compiles the automation sources of qvbet in (it links neither).
set(links_qvbet2 "qvutil;qvbet")
set(links_qvdesk "qvmodel;qvbase;qvutil;qvpage;ZbGrid;qvoption;qvpaper;qvcond;qvbet")
set(links_qvbuild "qvmodel;qvoption")
set(links_qvbatch "qvmodel;qvbase;qvutil;qvoption;qvpaper;qvmail;qvdial")
set(links_qvtheory "qvbuild;qvmodel;qvbase;qvutil")
set(links_qvloader "qvbase;qvstore;qvutil;qvfetch;qvdial")
set(links_qvsplash "qvbase;qvdib")
set(links_qvcompact "qvstore")
set(links_qvprint "qvpaper;qvmodel;qvbase;qvutil")
set(links_platform "qvutil")
# Files above their folder's floor: the Qt side of qvbase's process and
# progress services lives with the other stand-ins but is linked by programs
# only (target platform_qt_services), so it may include qvbase.
set(file_links_platform/qt_services "qvbase")
set(file_links_platform/tests/test_qt_services "qvbase")

# Tests may also reach what the tests of their folder need besides.
set(test_links_qvbet "qvbet2")
# qvoption's tests make their database of years and races.
set(test_links_qvoption "qvstore")

set(links_tools "*")
set(links_bench "*")

# Headers of a folder that other folders may include, besides <folder>/<folder>.h.
set(public_qvbase "qvbase/records.h")
set(public_qvmodel "qvmodel/Z*.h")
set(public_ZbGrid "ZbGrid/grid_model.h")
set(public_qvbet "qvbet/pat.h;qvbet/terminal.h")
set(public_qvstore "qvstore/layouts/*")
set(public_tools "tools/datagen/datagen.h;tools/datagen/register_folder.h")
set(public_platform "platform/*")

file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/*.h ${ROOT}/*.cpp)
set(failures 0)
foreach(src ${sources})
  string(REGEX MATCH "^[^/]+" folder "${src}")
  if(folder MATCHES "^build" OR NOT DEFINED links_${folder})
    continue()
  endif()
  set(allowed ${links_${folder}})
  set(is_test FALSE)
  if(src MATCHES "^[^/]+/tests/")
    # Tests may set up what lies below their library too (a database for a
    # lookup's test), and use the test-data tools.
    set(is_test TRUE)
    set(closure ${allowed})
    foreach(round RANGE 4)
      foreach(l ${closure})
        list(APPEND closure ${links_${l}})
      endforeach()
      list(REMOVE_DUPLICATES closure)
    endforeach()
    set(allowed ${closure} tools ${test_links_${folder}})
  endif()
  # Benchmarks set their baselines up with a library's own settings, as tests
  # reach its internals.
  if(folder STREQUAL "bench")
    set(is_test TRUE)
  endif()
  string(REGEX REPLACE "\\.(h|cpp)$" "" stem "${src}")
  if(DEFINED file_links_${stem})
    list(APPEND allowed ${file_links_${stem}})
  endif()
  file(STRINGS ${ROOT}/${src} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/[^\"]+\"")
  foreach(line ${lines})
    string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" inc "${line}")
    string(REGEX MATCH "^[^/]+" target "${inc}")
    if(NOT DEFINED links_${target} OR target STREQUAL folder)
      continue()
    endif()
    list(FIND allowed ${target} at)
    if(NOT target STREQUAL "platform" AND NOT allowed STREQUAL "*")
      if(at LESS 0)
        message("${src}: includes ${inc}, but ${folder} does not link ${target}")
        math(EXPR failures "${failures} + 1")
        continue()
      endif()
    endif()
    # A header of another folder must be one of its public ones (tests may
    # reach the internals of what their folder links, to set and reset them).
    if(is_test)
      continue()
    endif()
    set(public "${target}/${target}.h" ${public_${target}})
    set(ok FALSE)
    foreach(p ${public})
      string(REPLACE "*" ".*" re "^${p}$")
      if(inc MATCHES "${re}")
        set(ok TRUE)
      endif()
    endforeach()
    if(NOT ok)
      message("${src}: includes ${inc}, which is not a public header of ${target}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} includes cross the library boundaries")
endif()
