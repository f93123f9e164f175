# The Windows packages of a cross-build (cpack -G "NSIS;ZIP" in the build
# folder, or tools/windows-build.sh --package): a 64-bit NSIS installer and
# a ZIP of the same files, brix.exe (the dialog), brix-convert.exe and
# brix-inspect.exe in bin/. The installer puts brix.exe on the start menu.
set(CPACK_PACKAGE_NAME Brix)
set(CPACK_PACKAGE_VENDOR Tarvel)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Brix: 3D scenes into the asset files of the Tarvel engine")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Brix)
set(CPACK_SYSTEM_NAME win64)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
# Only the programs: the CMake package of a Windows build is of no use
# beside it.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};Brix;Runtime;/")
# The notices of what the programs hold built in (the header-only libraries,
# stb, and the DejaVu fonts of the preview pictures), beside the programs.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION . RENAME LICENSES.txt COMPONENT Runtime)
set(CPACK_NSIS_PACKAGE_NAME "Brix ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "Brix ${PROJECT_VERSION}")
# The default installer is 32-bit: this one is built from NSIS's 64-bit
# Unicode stubs, installs into the 64-bit Program Files and writes its
# uninstall entry into the 64-bit registry view.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DEFINES "Unicode true\nTarget amd64-unicode")
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "SetRegView 64")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "SetRegView 64")
set(CPACK_NSIS_MODIFY_PATH OFF)
if(TARGET brix)
  set(CPACK_PACKAGE_EXECUTABLES brix "Brix")
  set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\brix.exe")
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/packaging/brix.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/packaging/brix.ico)
endif()
set(CPACK_GENERATOR "NSIS;ZIP")
include(CPack)
