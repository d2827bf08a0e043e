# The demo address file of the work-directory template.
add_executable(mksample ${CMAKE_CURRENT_LIST_DIR}/mksample.cpp)
target_link_libraries(mksample PRIVATE korvant_addresses)
