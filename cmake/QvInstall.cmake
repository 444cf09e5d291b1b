# Where `cmake --install` lays the suite out (below CMAKE_INSTALL_PREFIX,
# /usr for the Debian package):
#   lib/fudo/            the programs and their shared libraries, side by side
#                        as the programs expect (each finds the others, the
#                        help and the splash picture beside itself); every
#                        file's run path is $ORIGIN
#   bin/                 a link to each program
#   share/fudo/          the help and the splash picture (linked into lib/fudo)
#   share/applications/  the menu entries; share/icons/hicolor/ their icons
# Included by the top-level list before the folders, whose install() lines
# use QV_INSTALL_PROGRAM_DIR.
set(QV_INSTALL_PROGRAM_DIR lib/fudo)
set(QV_INSTALL_DATA_DIR share/fudo)
set(CMAKE_INSTALL_RPATH "\$ORIGIN")
set(CMAKE_INSTALL_RPATH_USE_LINK_PATH OFF)

# qv_install_program(target): a program into the program folder, with its
# link in bin/.
function(qv_install_program target)
  install(TARGETS ${target} DESTINATION ${QV_INSTALL_PROGRAM_DIR})
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK \"../${QV_INSTALL_PROGRAM_DIR}/${target}\" \"\${bin}/${target}\" SYMBOLIC)
    message(STATUS \"Installing: \${bin}/${target} -> ../${QV_INSTALL_PROGRAM_DIR}/${target}\")")
endfunction()

# qv_install_data(file ...): files of the programs into share/fudo, each
# linked into the program folder, where the programs look for them.
function(qv_install_data)
  foreach(file ${ARGN})
    get_filename_component(name ${file} NAME)
    install(FILES ${file} DESTINATION ${QV_INSTALL_DATA_DIR})
    install(CODE "
      set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QV_INSTALL_PROGRAM_DIR}\")
      file(MAKE_DIRECTORY \"\${dir}\")
      file(CREATE_LINK \"../../${QV_INSTALL_DATA_DIR}/${name}\" \"\${dir}/${name}\" SYMBOLIC)")
  endforeach()
endfunction()
