# Builds the three modules against a stand-in for the simulator's SDK, the way a user builds them
# for the simulator, and checks what they export and link.
#
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -DCXX=<compiler> -P sdk_build.cmake
#
# The stand-in holds our own declarations under the SDK's file name, Orbitersdk.h, and a static
# library made of our module entry in place of the SDK's module library. Being ours, its headers
# are held to -Werror like the module's own.
cmake_minimum_required(VERSION 3.20)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${rc}): ${command}\n${out}\n${err}")
  endif()
endfunction()

set(sdk ${WORK_DIR}/sdk)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${sdk}/lib)
file(WRITE ${sdk}/include/Orbitersdk.h "#pragma once\n#include \"${SOURCE_DIR}/src/host/orbiter_api.h\"\n")

run(${CXX} -std=c++17 -fPIC -fvisibility=hidden -Wall -Wextra -Werror -I${SOURCE_DIR}/src -I${SOURCE_DIR}
    -c ${SOURCE_DIR}/sim/modules/module_entry.cpp -o ${sdk}/lib/module_entry.o)
run(ar rcs ${sdk}/lib/libmodule_library.a ${sdk}/lib/module_entry.o)

run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=${CXX}
    -DTAVRIN_WERROR=ON -DTAVRIN_SDK_SYSTEM=OFF -DTAVRIN_SDK_INCLUDE=${sdk}/include -DTAVRIN_SDK_LIBRARIES=${sdk}/lib/libmodule_library.a
    -DTAVRIN_MODULE_PREFIX=lib)
run(${CMAKE_COMMAND} --build ${build} -j2)

if(EXISTS ${build}/sim OR EXISTS ${build}/tests)
  message(FATAL_ERROR "the host or the tests were configured against the SDK")
endif()
foreach(name TavrinArmed TavrinClean TavrinTanks StryvelMissile)
  set(module ${build}/Modules/lib${name}.so)
  if(NOT EXISTS ${module})
    message(FATAL_ERROR "${module} was not built")
  endif()
  execute_process(COMMAND nm -D --defined-only --format=just-symbols ${module} OUTPUT_VARIABLE symbols)
  string(REGEX REPLACE "\n$" "" symbols "${symbols}")
  string(REPLACE "\n" ";" symbols "${symbols}")
  list(SORT symbols)
  if(NOT symbols STREQUAL "GetModuleVersion;ovcExit;ovcInit")
    message(FATAL_ERROR "${module} exports: ${symbols}")
  endif()
  execute_process(COMMAND readelf -d ${module} OUTPUT_VARIABLE dynamic)
  if(dynamic MATCHES "tavrin_host")
    message(FATAL_ERROR "${module} links the host's interface library")
  endif()
endforeach()
message(STATUS "the modules built against the SDK stand-in, each exporting its three entry points")
