# mkappicon: the menu icon (PNG sizes and SVG) drawn from one of the suite's icons.
if(KORVANT_DOCS)
  add_executable(mkappicon ${CMAKE_CURRENT_LIST_DIR}/mkappicon.cpp)
  target_link_libraries(mkappicon PRIVATE PNG::PNG)
endif()
