# The run and test driver korvant-run.
add_executable(korvant-run ${CMAKE_CURRENT_SOURCE_DIR}/korvant-run.cpp)
target_link_libraries(korvant-run PRIVATE korvant_platform)
install(TARGETS korvant-run DESTINATION ${CMAKE_INSTALL_BINDIR})

# The launcher: a work directory with the demo files, then the start menu; the version
# is written into it.
configure_file(${CMAKE_CURRENT_LIST_DIR}/korvant.sh ${CMAKE_BINARY_DIR}/bin/korvant @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
install(PROGRAMS ${CMAKE_BINARY_DIR}/bin/korvant DESTINATION ${CMAKE_INSTALL_BINDIR})
