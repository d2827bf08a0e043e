# The run and test driver korvant-run.
add_executable(korvant-run ${CMAKE_CURRENT_SOURCE_DIR}/korvant-run.cpp)
install(TARGETS korvant-run DESTINATION bin)
