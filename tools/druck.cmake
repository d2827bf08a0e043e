# korvant-druck: a raw printer file rendered by the preview printer to PDF or PNG.
add_executable(korvant-druck ${CMAKE_CURRENT_LIST_DIR}/korvant-druck.cpp)
target_link_libraries(korvant-druck PRIVATE korvant_platform korvant_labels)
install(TARGETS korvant-druck DESTINATION ${CMAKE_INSTALL_BINDIR})

# The fuzz target of the preview printer's interpreter, built with clang's libFuzzer
# (whatever compiler builds the rest) and run by ctest for a bounded time. A longer run
# by hand: -DKORVANT_FUZZ_SECONDS=600, or the target itself,
#   cd build/testtmp/printer_fuzz && ../../bin/printer_fuzz -max_total_time=600
set(KORVANT_FUZZ_SECONDS 3 CACHE STRING "Seconds the printer fuzz test runs in the suite")
find_program(KORVANT_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(KORVANT_CLANGXX AND KORVANT_TESTS)
  set(fuzz_werror)
  if(KORVANT_WERROR)
    set(fuzz_werror -Werror)
  endif()
  set(printer_src ${CMAKE_SOURCE_DIR}/platform/printer)
  set(printer_fuzz ${CMAKE_BINARY_DIR}/bin/printer_fuzz)
  add_custom_command(
    OUTPUT ${printer_fuzz}
    COMMAND ${KORVANT_CLANGXX} -std=c++20 -O1 -g -Wall -Wextra -Wshadow -Wmissing-declarations ${fuzz_werror}
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I${CMAKE_SOURCE_DIR}
            ${printer_src}/interp.cpp ${printer_src}/fuzz/interp_fuzz.cpp -o ${printer_fuzz}
    DEPENDS ${printer_src}/interp.cpp ${printer_src}/interp.h ${printer_src}/layout.h
            ${printer_src}/fuzz/interp_fuzz.cpp ${CMAKE_SOURCE_DIR}/platform/cp437.h
    COMMENT "Building the printer interpreter's fuzz target with libFuzzer")
  add_custom_target(printer_fuzz ALL DEPENDS ${printer_fuzz})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/testtmp/printer_fuzz)
  # Tests are enabled only once the whole project has been read; the deferred call
  # sees the fuzz target's path through the cache.
  set(KORVANT_PRINTER_FUZZ ${printer_fuzz} CACHE INTERNAL "the printer interpreter's fuzz target")
  function(korvant_printer_fuzz_test)
    add_test(NAME printer_fuzz
      COMMAND ${KORVANT_PRINTER_FUZZ} -max_total_time=${KORVANT_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048 -seed=7
              -artifact_prefix=${CMAKE_BINARY_DIR}/testtmp/printer_fuzz/
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/testtmp/printer_fuzz)
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL korvant_printer_fuzz_test)
endif()

# The platform tests run korvant-druck; the test target is declared later in the build.
function(korvant_druck_test_deps)
  if(TARGET platform_tests)
    add_dependencies(platform_tests korvant-druck)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL korvant_druck_test_deps)
