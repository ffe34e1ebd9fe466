# The drop-in package: the install tree (modules, class files, meshes, sounds, scenarios and an
# install note) as an archive laid out as the simulator's installation folder, with no folder of
# its own around it, to unpack inside that folder: cmake --build DIR --target package (or
# scripts/package.sh, which builds the modules against an SDK first when given one).
if(TAVRIN_MODULES_FOR_HOST)
  set(TAVRIN_MODULES_NOTE
"Modules/ holds the modules built for tavrin-sim, the project's headless host: they link the
host's interface library (libtavrin_host.so), so the simulator cannot load them. For the
simulator, make the package with modules built against its SDK:
  scripts/package.sh --sdk-include <SDK>/include --sdk-libraries <its module library>
(docs/building-for-the-simulator.md in the project says more).")
  set(TAVRIN_PACKAGE_SUFFIX "-host-modules")
else()
  set(TAVRIN_MODULES_NOTE
"Modules/ holds the modules built against the simulator's headers and module library.")
  set(TAVRIN_PACKAGE_SUFFIX "")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/install-note.txt.in ${CMAKE_BINARY_DIR}/package/Tavrin-install.txt @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/Tavrin-install.txt DESTINATION .)

set(CPACK_PACKAGE_NAME Tavrin)
set(CPACK_PACKAGE_VENDOR "the Tavrin project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tavrin attack helicopter for the simulator: modules, class files, meshes, sounds, scenarios")
set(CPACK_PACKAGE_FILE_NAME Tavrin-${PROJECT_VERSION}${TAVRIN_PACKAGE_SUFFIX})
set(CPACK_GENERATOR TGZ ZIP)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_VERBATIM_VARIABLES ON)
# package_source: the sources alone, without build folders, outputs or the repository's history.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git$" "/\\.git/" "/build(-[^/]*)?/" "/out/")
include(CPack)
