# Checks that every library and program includes only what it links, by the
# layering rule of docs/architecture.md: an include names its folder from the
# project root, another folder's include names one of that folder's public
# headers, and inside a folder split into floors no file includes a floor
# above its own.
#   cmake -DROOT=<source root> -P cmake/check_includes.cmake
# Prints each crossing and fails when there is one.

# Folder: the folders it may include besides itself.
set(links_qvutil "")
set(links_platform "qvutil")
set(links_qvstore "qvutil")
set(links_qvpage "platform")
set(links_qvdib "platform")
set(links_ZbGrid "platform")
set(links_qvbase "qvstore;qvutil;qvdib;platform")
set(links_qvmodel "qvbase;qvstore;qvutil")
set(links_qvfetch "platform")
set(links_qvdial "platform")
set(links_qvmail "platform")
set(links_qvoption "qvbase;qvutil;qvfolder;qvdial;platform")
set(links_qvfolder "platform")
set(links_qvpaper "qvbase;qvutil;platform")
set(links_qvcond "qvbase;qvutil;platform")
set(links_qvindex "qvbase;qvutil;platform")
set(links_qvbet "qvutil;platform")
# qvbet2 compiles the automation sources of qvbet in (it links neither).
set(links_qvbet2 "qvutil;qvbet;platform")
set(links_qvdesk "qvmodel;qvbase;qvutil;qvpage;ZbGrid;qvoption;qvpaper;qvcond;qvindex;qvbet;qvbet2;qvdib;platform")
set(links_qvbuild "qvmodel;qvbase;qvutil;qvoption;platform")
set(links_qvbatch "qvmodel;qvbase;qvutil;qvoption;qvpaper;qvmail;qvdial;platform")
# The host program of the batch dialog.
set(links_qvpredict "qvbatch;qvmodel;qvbase;qvutil;qvoption;platform")
set(links_qvtheory "qvbuild;qvmodel;qvbase;qvutil;qvoption;platform")
set(links_qvloader "qvbase;qvstore;qvutil;qvfetch;qvdial;platform")
set(links_qvsplash "qvbase;qvdib;platform")
set(links_qvcompact "qvstore;qvutil;platform")
set(links_qvprint "qvpaper;qvmodel;qvbase;qvutil;platform")
set(links_qvexport "qvmodel;qvbase;qvstore;qvutil")

# Headers that any folder may include whatever it links: header-only, and
# linking nothing themselves.
set(anywhere "qvutil/boundary.h")

# Tests may also reach what the tests of their folder need besides.
set(test_links_qvbet "qvbet2")
# qvoption's tests make their database of years and races.
set(test_links_qvoption "qvstore")
# qvbuild's window tests run the dialog hosted by the real theory editor.
set(test_links_qvbuild "qvtheory")

set(links_tools "*")
set(links_bench "*")

# Headers of a folder that other folders may include, besides <folder>/<folder>.h.
set(public_qvbase "qvbase/records.h;qvbase/qt/qt_services.h")
set(public_qvmodel "qvmodel/objects/Z*.h;qvmodel/search/Z*.h;qvmodel/totals/Z*.h;qvmodel/theory/Z*.h")
set(public_ZbGrid "ZbGrid/grid_model.h")
set(public_qvbet "qvbet/pat.h;qvbet/terminal.h")
set(public_qvbatch "qvbatch/batch_texts.h")
set(public_qvstore "qvstore/import/layouts/*")
set(public_qvutil "qvutil/boundary.h;qvutil/registry_key.h")
set(public_tools "tools/datagen/datagen.h;tools/datagen/register_folder.h;tools/demo/desk_root.h")
set(public_platform
  "platform/canvas.h;platform/geometry.h;platform/cp932.h;platform/cp932_validator.h;platform/qt_text.h"
  "platform/qt_canvas.h;platform/recording_canvas.h;platform/desktop.h;platform/secret_store.h"
  "platform/dialup_backend.h;platform/network_types.h;platform/example_texts.h;platform/example_window.h"
  "platform/placement.h;platform/qt_placement.h;platform/compact_reply.h"
  "platform/print_device.h;platform/qt_print_device.h;platform/recording_print_device.h;platform/lock_keys.h"
  "platform/qt_version_menu.h")

# Floors inside a folder, lowest first: a file of one floor may include the
# files of its own floor and those below, never above. "." stands for the
# files directly in the folder; where it is not listed they belong to no
# floor (the public header and what every floor shares).
set(floors_qvmodel "objects;search;totals;theory")
set(floors_qvbase "lookups;userdata;qt")
set(floors_qvstore ".;import")

# Files above their folder's floor: the Qt side of qvbase's process services
# is linked by programs only, with the Qt text boundary.
set(file_links_qvbase/qt/qt_services "platform")

# Quoted includes that name no folder: headers the build generates.
set(generated "qv_version.h")

# The floor of a file of a floored folder: its index, or -1 for no floor.
function(floor_of path folder out)
  # (REGEX REPLACE would strip every leading component, not only the first.)
  if(path MATCHES "^[^/]+/([^/]+)/")
    set(sub "${CMAKE_MATCH_1}")
  else()
    set(sub ".")
  endif()
  list(FIND floors_${folder} "${sub}" at)
  set(${out} ${at} PARENT_SCOPE)
endfunction()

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
    # lookup's test), and use the test-data tools and the shared test helpers.
    set(is_test TRUE)
    set(closure ${allowed})
    foreach(round RANGE 4)
      foreach(l ${closure})
        list(APPEND closure ${links_${l}})
      endforeach()
      list(REMOVE_DUPLICATES closure)
    endforeach()
    set(allowed ${closure} tools platform ${test_links_${folder}})
  endif()
  # Benchmarks set their baselines up with a library's own settings, as tests
  # reach its internals; the tools' own tests are tests too.
  if(folder STREQUAL "bench" OR src MATCHES "^tools/[^/]+/tests/")
    set(is_test TRUE)
  endif()
  string(REGEX REPLACE "\\.(h|cpp)$" "" stem "${src}")
  if(DEFINED file_links_${stem})
    list(APPEND allowed ${file_links_${stem}})
  endif()
  set(src_floor -1)
  if(DEFINED floors_${folder} AND NOT is_test)
    floor_of("${src}" ${folder} src_floor)
  endif()
  file(STRINGS ${ROOT}/${src} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line ${lines})
    string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" inc "${line}")
    if(NOT inc MATCHES "/")
      list(FIND generated "${inc}" gen)
      if(gen LESS 0)
        message("${src}: includes \"${inc}\" without its folder")
        math(EXPR failures "${failures} + 1")
      endif()
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" target "${inc}")
    if(NOT DEFINED links_${target})
      continue()
    endif()
    if(target STREQUAL folder)
      if(src_floor GREATER -1)
        floor_of("${inc}" ${folder} inc_floor)
        if(inc_floor GREATER src_floor)
          list(GET floors_${folder} ${src_floor} from)
          list(GET floors_${folder} ${inc_floor} to)
          message("${src}: includes ${inc}, a floor above its own (${from} never includes ${to})")
          math(EXPR failures "${failures} + 1")
        endif()
      endif()
      continue()
    endif()
    list(FIND anywhere "${inc}" free)
    if(free GREATER -1)
      continue()
    endif()
    list(FIND allowed ${target} at)
    if(at LESS 0 AND NOT allowed STREQUAL "*")
      message("${src}: includes ${inc}, but ${folder} does not link ${target}")
      math(EXPR failures "${failures} + 1")
      continue()
    endif()
    # A header of another folder must be one of its public ones (tests may
    # reach the internals of what their folder links, to set and reset them).
    if(is_test)
      continue()
    endif()
    set(public "${target}/${target}.h" ${public_${target}})
    set(ok FALSE)
    foreach(p ${public})
      string(REPLACE "*" "[^/]*" re "^${p}$")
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
