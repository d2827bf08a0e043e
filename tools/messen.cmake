# korvant-messen: runs a program and reports its exit status, wall time and peak memory
# (used by the benchmarks in bench/).
add_executable(korvant-messen ${CMAKE_CURRENT_LIST_DIR}/korvant-messen.cpp)
