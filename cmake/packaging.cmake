# Release packages, made by `cpack` in a build tree: for Windows (the MinGW
# build) a zip and an NSIS installer holding the DLL; for Linux a .deb with
# minihost, the plug-in, the man page and the Inkscape extension, and beside
# it the Inkscape extension as one folder in a zip (minihost/inkscape/).
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR ${VANTREL_COMPANY})
set(CPACK_PACKAGE_CONTACT "Vantrel Labs <support@vantrel-labs.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "filter that turns vector paths in three dimensions with perspective")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)

# Text for Windows users, with Windows line ends, in build/packaging/TARGET.
# With PARAGRAPHS each paragraph is one line, for a window that wraps it.
function(vantrel_windows_text source target)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REPLACE "@VERSION@" ${PROJECT_VERSION} text "${text}")
  if(ARGN STREQUAL "PARAGRAPHS")
    string(REPLACE "\n\n" "\r" text "${text}")
    string(REPLACE "\n" " " text "${text}")
    string(REPLACE "\r" "\n\n" text "${text}")
  endif()
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_BINARY_DIR}/packaging/${target} "${text}")
endfunction()

if(WIN32)
  install(TARGETS vantrel RUNTIME DESTINATION .)
  vantrel_windows_text(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt README.txt)
  vantrel_windows_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/README.txt ${CMAKE_BINARY_DIR}/packaging/LICENSE.txt DESTINATION .)
  vantrel_windows_text(${PROJECT_SOURCE_DIR}/LICENSE license-page.txt PARAGRAPHS)
  set(CPACK_GENERATOR ZIP NSIS)
  set(CPACK_PACKAGE_FILE_NAME vantrel-${PROJECT_VERSION}-win32)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  # The installer is our own script (packaging/windows/NSIS.template.in); what
  # it needs beyond CPack's own variables.
  list(APPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
  set(CPACK_VANTREL_COPYRIGHT ${VANTREL_COPYRIGHT})
  set(CPACK_VANTREL_HELP_LINK ${VANTREL_HELP_LINK})
  set(CPACK_VANTREL_LICENSE_PAGE ${CMAKE_BINARY_DIR}/packaging/license-page.txt)
else()
  set(CPACK_GENERATOR DEB ZIP)
  # Each generator packs its own component: the .deb what `cmake --install`
  # installs, the zip the Inkscape bundle.
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/cpack_components.cmake)
  file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "\
if(CPACK_GENERATOR STREQUAL \"ZIP\")
  set(CPACK_INSTALL_CMAKE_PROJECTS \"${CMAKE_BINARY_DIR};${PROJECT_NAME};inkscape_bundle;/\")
  set(CPACK_PACKAGE_FILE_NAME vantrel-inkscape-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_INSTALL_CMAKE_PROJECTS \"${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/\")
endif()
")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS inkscape)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS python3)
  # CPack puts the summary before it.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vantrel turns the selected paths of a drawing about three axes and projects
them back onto the page with perspective. This package holds minihost, a
stand-in drawing host that runs the Vantrel plug-in on SVG drawings from the
command line, the plug-in built for Linux, and an Inkscape extension that
runs it on the selection in Inkscape (Extensions > Vantrel Labs).")
  include(GNUInstallDirs)
  set(docs ${CMAKE_INSTALL_DOCDIR})
  string(REPLACE "Vantrel" "vantrel" docs ${docs})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${docs})
  set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND gzip -9n < ${PROJECT_SOURCE_DIR}/packaging/debian/changelog > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
  add_custom_target(vantrel_changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} DESTINATION ${docs})
endif()
include(CPack)
