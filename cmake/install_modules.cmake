# The vessel modules, into Modules/ as the simulator looks them up: every module in a folder,
# not a fixed list, so a module added to the build is installed too. Without
# TAVRIN_PACKAGE_MODULES these are the host's own modules, which link our interface library and
# which the simulator cannot load; the install note says so.
set(TAVRIN_PACKAGE_MODULES "" CACHE PATH
  "Install the modules of this folder (built against the simulator's headers: <sdk build>/Modules) in place of the host's")
if(TAVRIN_PACKAGE_MODULES)
  if(NOT IS_DIRECTORY ${TAVRIN_PACKAGE_MODULES})
    message(FATAL_ERROR "TAVRIN_PACKAGE_MODULES: ${TAVRIN_PACKAGE_MODULES} is not a folder")
  endif()
  set(TAVRIN_INSTALLED_MODULES_DIR ${TAVRIN_PACKAGE_MODULES})
  set(TAVRIN_MODULES_FOR_HOST OFF)
else()
  set(TAVRIN_INSTALLED_MODULES_DIR ${TAVRIN_MODULE_DIR})
  set(TAVRIN_MODULES_FOR_HOST ON)
endif()
install(DIRECTORY ${TAVRIN_INSTALLED_MODULES_DIR}/ DESTINATION Modules USE_SOURCE_PERMISSIONS
  FILES_MATCHING PATTERN "*.so" PATTERN "*.dll")
# A folder without modules would make a package the simulator cannot use: refuse it.
install(CODE "
  file(GLOB installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/Modules/*\")
  if(NOT installed)
    message(FATAL_ERROR \"no module in ${TAVRIN_INSTALLED_MODULES_DIR}: build the modules first\")
  endif()")
