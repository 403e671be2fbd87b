# Where an installed tree keeps each kind of file, relative to the install prefix, and one helper
# per kind of installed target. The tree is relocatable: every run path is relative to the file
# that carries it ($ORIGIN), so a prefix can be moved or unpacked anywhere.
#
#   bin/                      orvel, polysimplify
#   lib/orvel/                the host's and the provider's shared libraries (private to the product)
#   lib/orvel/plugins/        the plug-in libraries (orvel looks in ../lib/orvel/plugins from bin/)
#   share/orvel/samples/      the sample graphs, with the licence of the data they hold
#   share/doc/orvel/          the licences of the bundled data and the copyright file
#   share/applications/, share/mime/packages/, share/icons/, share/man/man1/

set(ORVEL_INSTALL_BINDIR bin)
set(ORVEL_INSTALL_LIBDIR lib/orvel)
set(ORVEL_INSTALL_PLUGINDIR lib/orvel/plugins)
set(ORVEL_INSTALL_DATADIR share/orvel)
set(ORVEL_INSTALL_SAMPLEDIR share/orvel/samples)
set(ORVEL_INSTALL_DOCDIR share/doc/orvel)

# orvel_install_libraries(TARGET...): shared libraries that others of the product link.
function(orvel_install_libraries)
  foreach(target ${ARGN})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target} LIBRARY DESTINATION ${ORVEL_INSTALL_LIBDIR})
  endforeach()
endfunction()

# orvel_install_plugins(TARGET...): libraries the host loads at run time from its plug-in folder.
function(orvel_install_plugins)
  foreach(target ${ARGN})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/..")
    install(TARGETS ${target} LIBRARY DESTINATION ${ORVEL_INSTALL_PLUGINDIR})
  endforeach()
endfunction()

# orvel_install_programs(TARGET...): executables of bin/.
function(orvel_install_programs)
  foreach(target ${ARGN})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/../${ORVEL_INSTALL_LIBDIR}")
    install(TARGETS ${target} RUNTIME DESTINATION ${ORVEL_INSTALL_BINDIR})
  endforeach()
endfunction()
