# The ready-made scenarios as the simulator reads them, into Scenarios/Tavrin/: each copy made by
# strip_scenario.cmake (no flight plan, no comments) at build time.
file(GLOB TAVRIN_SCENARIOS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scenarios/*.scn)
set(TAVRIN_SIM_SCENARIO_DIR ${CMAKE_BINARY_DIR}/package/Scenarios/Tavrin)
set(copies)
foreach(scenario ${TAVRIN_SCENARIOS})
  get_filename_component(name ${scenario} NAME)
  set(copy ${TAVRIN_SIM_SCENARIO_DIR}/${name})
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -DIN=${scenario} -DOUT=${copy} -P ${PROJECT_SOURCE_DIR}/cmake/strip_scenario.cmake
    DEPENDS ${scenario} ${PROJECT_SOURCE_DIR}/cmake/strip_scenario.cmake
    COMMENT "Simulator's copy of ${name}" VERBATIM)
  list(APPEND copies ${copy})
endforeach()
add_custom_target(tavrin_sim_scenarios ALL DEPENDS ${copies})
install(FILES ${copies} DESTINATION Scenarios/Tavrin)
