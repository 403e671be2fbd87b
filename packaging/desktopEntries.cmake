# Run at install time (install(SCRIPT)): writes the desktop entries for the prefix the tree is
# installed into, since they name the program and the sample by absolute path. Set before:
# ORVEL_ENTRY_SOURCE_DIR (the .desktop.in files), ORVEL_ENTRY_BINARY_DIR (where to write them),
# ORVEL_INSTALL_BINDIR and ORVEL_INSTALL_SAMPLEDIR.

# An argument of an Exec line: as it is when it holds only plain characters, else in double
# quotes, with ", `, $ and \ escaped by a backslash and every backslash then doubled (the entry's
# string escape).
function(orvel_exec_argument out path)
  if(path MATCHES "^[A-Za-z0-9_./+,:@=-]+$")
    set(${out} "${path}" PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${path}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  set(${out} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

orvel_exec_argument(ORVEL_PROGRAM "${CMAKE_INSTALL_PREFIX}/${ORVEL_INSTALL_BINDIR}/orvel")
orvel_exec_argument(ORVEL_SAMPLE "${CMAKE_INSTALL_PREFIX}/${ORVEL_INSTALL_SAMPLEDIR}/european-capitals.graphml")
# One folder per prefix, so that two installs at once cannot mix their entries.
string(MD5 prefix_key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entries "${ORVEL_ENTRY_BINARY_DIR}/${prefix_key}")
foreach(entry orvel orvel-files)
  configure_file("${ORVEL_ENTRY_SOURCE_DIR}/${entry}.desktop.in" "${entries}/${entry}.desktop" @ONLY)
endforeach()
file(INSTALL "${entries}/orvel.desktop" "${entries}/orvel-files.desktop"
  DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
