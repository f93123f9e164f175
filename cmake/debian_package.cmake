# The Debian package of Brix: `cpack -G DEB` in the build tree writes
# brix_<version>_amd64.deb with everything `cmake --install` puts under
# /usr (the programs, the CMake package, the desktop entry, icon and
# metainfo, the manual pages, the bash completion and the copyright file).
# Its Depends are those of the shared libraries the programs link, found by
# dpkg-shlibdeps (Debian's dpkg-dev). Nothing here applies to Windows.
if(WIN32 OR NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()

# A build without the dialog packs as brix-tools, which says so, and the
# two cannot be installed side by side (both hold the command lines).
if(TARGET brix)
  set(CPACK_PACKAGE_NAME brix)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert 3D scenes into a 3D world engine's asset files")
  set(brix_package_programs "It comes as a dialog (brix), a command line for build scripts (brix-convert) and a \
reader of the files made (brix-inspect)")
  set(CPACK_DEBIAN_PACKAGE_CONFLICTS brix-tools)
else()
  set(CPACK_PACKAGE_NAME brix-tools)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert 3D scenes into a 3D world engine's asset files (no dialog)")
  set(brix_package_programs "This package holds its command lines only, without the dialog: brix-convert for \
build scripts and brix-inspect, the reader of the files made")
  set(CPACK_DEBIAN_PACKAGE_CONFLICTS brix)
endif()
set(CPACK_DEBIAN_PACKAGE_REPLACES ${CPACK_DEBIAN_PACKAGE_CONFLICTS})
set(CPACK_PACKAGE_VENDOR Tarvel)
set(CPACK_PACKAGE_CONTACT "Tarvel <brix@tarvel.example>")
# text in lines of at most width characters, broken at spaces.
function(_brix_wrapped out width text)
  string(REPLACE " " ";" words "${text}")
  set(wrapped)
  set(line)
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if("${line}" STREQUAL "")
      set(line "${word}")
    elseif(length GREATER width)
      string(APPEND wrapped "${line}\n")
      set(line "${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  set(${out} "${wrapped}${line}" PARENT_SCOPE)
endfunction()
# The formats named are those this build reads (cmake/scene_formats.cmake).
_brix_wrapped(CPACK_PACKAGE_DESCRIPTION 76
  "Brix turns ${BRIX_SCENE_FORMATS_TEXT} scenes into the asset files of a 3D world engine: SRF surface \
files, a template UNI file for an articulated figure, a .Furn furniture file, a .Bldg building file, or one SRF \
file holding a base mesh with its muscle variants. ${brix_package_programs}, with a CMake package for \
converting assets in a build.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
if(NOT DEFINED CPACK_GENERATOR)
  set(CPACK_GENERATOR DEB)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The man pages and the completion are read by man-db and bash-completion,
# when they are there.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")

# Every file dated alike, so that packing one build twice gives the same
# bytes (cmake/package_epoch.cmake).
configure_file(${PROJECT_SOURCE_DIR}/cmake/package_epoch.cmake ${PROJECT_BINARY_DIR}/CPackEpoch.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackEpoch.cmake)

include(CPack)
