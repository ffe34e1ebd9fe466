# What the simulator needs beside the modules, laid out as in its installation folder:
# Config/Vessels/<class>.cfg, Meshes/<mesh>.msh, Sound/Vessel/... . The meshes and sounds are
# the ones generated into the build's data folder.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/config/ DESTINATION Config/Vessels FILES_MATCHING PATTERN "*.cfg" PATTERN "*.dat")
install(DIRECTORY ${TAVRIN_MESH_DIR}/ DESTINATION Meshes FILES_MATCHING PATTERN "*.msh")
install(DIRECTORY ${TAVRIN_SOUND_DATA_DIR}/Sound/ DESTINATION Sound FILES_MATCHING PATTERN "*.wav")
