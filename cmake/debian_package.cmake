# The Debian package of Brix: `cpack -G DEB` in the build tree writes
# brix_<version>_amd64.deb with everything `cmake --install` puts under
# /usr (the programs, the CMake package, the desktop entry, icon and
# metainfo, the manual pages, the bash completion and the copyright file).
# Its Depends are those of the shared libraries the programs link, found by
# dpkg-shlibdeps (Debian's dpkg-dev). Nothing here applies to Windows.
if(WIN32 OR NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()

set(CPACK_PACKAGE_NAME brix)
set(CPACK_PACKAGE_VENDOR Tarvel)
set(CPACK_PACKAGE_CONTACT "Tarvel <brix@tarvel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert 3D scenes into a 3D world engine's asset files")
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
file holding a base mesh with its muscle variants. It comes as a dialog (brix), a command line for build \
scripts (brix-convert) and a reader of the files made (brix-inspect), with a CMake package for converting \
assets in a build.")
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

include(CPack)
