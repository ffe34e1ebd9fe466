# Installs the build into PREFIX (emptied first) and checks that every file the simulator looks
# up is there, and that the released stores' class files name their meshes.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
set(expected
  Config/Vessels/TavrinArmed.cfg Config/Vessels/TavrinClean.cfg Config/Vessels/TavrinTanks.cfg
  Config/Vessels/Quarn/Plenmor-Droptanks.cfg Config/Vessels/Quarn/Plenmor-Droptanks.dat
  Meshes/Ombrel/Stryvel.msh Meshes/Ombrel/StryvelA.msh Meshes/Ombrel/Stryvel-Pod.msh
  Meshes/Quarn/Plenmor-Cpit.msh Meshes/Quarn/Plenmor-Droptanks.msh
  Sound/Vessel/Stryvel/Quarn/Stryvel-Eng.wav Sound/Vessel/Stryvel/Quarn/Stryvel-Eng2.wav
  Sound/Vessel/Stryvel/Quarn/Stryvel-Start.wav Sound/Vessel/Stryvel/Quarn/Stryvel-Stop.wav
  Sound/Vessel/Stryvel/Quarn/Stryvel-Launch.wav)
foreach(k RANGE 1 8)
  list(APPEND expected Config/Vessels/Ombrel/Stryvel-Hellfire${k}.cfg Meshes/Ombrel/Stryvel-Hellfire${k}.msh)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(STRINGS ${PREFIX}/Config/Vessels/Ombrel/Stryvel-Hellfire3.cfg missile REGEX "^MeshName")
file(STRINGS ${PREFIX}/Config/Vessels/Quarn/Plenmor-Droptanks.cfg tanks REGEX "^MeshName")
if(NOT missile MATCHES "Ombrel\\\\Stryvel-Hellfire3" OR NOT tanks MATCHES "Quarn\\\\Plenmor-Droptanks")
  message(FATAL_ERROR "a store's class file does not name its mesh: '${missile}' '${tanks}'")
endif()
file(REMOVE_RECURSE ${PREFIX})
