# Gathers the Inkscape bundle around the minihost already built into it:
#
#   cmake -DBUNDLE=DIR -DMINIHOST=DIR/minihost -DPLUGIN=libvantrel.so -DINX=vantrel.inx
#         -DLAUNCHER=vantrel_inkscape.py -DLICENSE=LICENSE [-DSTRIP=strip] -P assemble_bundle.cmake
#
# Every library that minihost and the plug-in need goes into lib/, as a plain
# file under the name they ask for (an unpacking tool may not make links),
# with its Debian copyright file in licenses/; but the system's own: the C
# library, the C++ runtime that every Linux running Inkscape has, and expat,
# which Python's XML parser (so Inkscape's extensions) needs and which is only
# loaded here, never called (Debian's asks for a newer C library than
# everything else in the bundle).

set(systemLibraries
  "^ld-linux.*\\.so\\.[0-9]+$"
  "^lib(c|m|dl|pthread|rt|resolv|util)\\.so\\.[0-9]+$"
  "^libstdc\\+\\+\\.so\\.6$"
  "^libgcc_s\\.so\\.1$"
  "^libexpat\\.so\\.1$")

file(REMOVE_RECURSE ${BUNDLE}/lib ${BUNDLE}/licenses)
file(MAKE_DIRECTORY ${BUNDLE}/lib ${BUNDLE}/licenses)
configure_file(${PLUGIN} ${BUNDLE}/libvantrel.so COPYONLY)
configure_file(${INX} ${BUNDLE}/vantrel.inx COPYONLY)
configure_file(${LAUNCHER} ${BUNDLE}/vantrel_inkscape.py COPYONLY)
configure_file(${LICENSE} ${BUNDLE}/LICENSE.txt COPYONLY)
if(STRIP)
  execute_process(COMMAND ${STRIP} ${BUNDLE}/minihost ${BUNDLE}/libvantrel.so COMMAND_ERROR_IS_FATAL ANY)
endif()

file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${MINIHOST}
  MODULES ${BUNDLE}/libvantrel.so
  RESOLVED_DEPENDENCIES_VAR libraries
  UNRESOLVED_DEPENDENCIES_VAR missing
  PRE_EXCLUDE_REGEXES ${systemLibraries})
if(missing)
  message(FATAL_ERROR "minihost needs libraries that are not on this system: ${missing}")
endif()

set(packagedPaths "")
foreach(library IN LISTS libraries)
  get_filename_component(name ${library} NAME)
  file(REAL_PATH ${library} file)
  configure_file(${file} ${BUNDLE}/lib/${name} COPYONLY)
  # dpkg knows a file by the path its package gives, with or without /usr.
  string(REGEX REPLACE "^/usr/" "/" withoutUsr ${file})
  list(APPEND packagedPaths ${file} ${withoutUsr})
endforeach()

find_program(DPKG_QUERY dpkg-query)
if(NOT DPKG_QUERY)
  message(WARNING "No dpkg-query: the bundle's libraries go without their copyright files")
  return()
endif()
list(REMOVE_DUPLICATES packagedPaths)
execute_process(COMMAND ${DPKG_QUERY} -S ${packagedPaths} OUTPUT_VARIABLE owners ERROR_QUIET)
string(REGEX MATCHALL "[^\n]+" owners "${owners}")
foreach(line IN LISTS owners)
  string(REGEX REPLACE "^([^:]+).*" "\\1" package "${line}")
  configure_file(/usr/share/doc/${package}/copyright ${BUNDLE}/licenses/${package}.txt COPYONLY)
endforeach()
