# libFuzzer support: every subsystem library gets the sanitizers and the
# fuzzer's coverage instrumentation; add_fuzz_targets(LINK libs...) turns every
# NAME_fuzz.cpp of the calling folder into the target NAME_fuzz (in build/fuzz).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "CLIENT_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

set(CLIENT_FUZZ_SANITIZERS address,undefined)
set(CLIENT_FUZZ_FLAGS -fno-sanitize-recover=undefined -fno-omit-frame-pointer)

function(instrument_subsystems_for_fuzzing)
  get_property(libraries GLOBAL PROPERTY CLIENT_SUBSYSTEMS)
  foreach(library ${libraries})
    get_target_property(kind ${library} TYPE)
    if(NOT kind STREQUAL "INTERFACE_LIBRARY")
      target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link,${CLIENT_FUZZ_SANITIZERS}
                             ${CLIENT_FUZZ_FLAGS})
    endif()
  endforeach()
endfunction()

function(add_fuzz_targets)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB fuzzSources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
  foreach(source ${fuzzSources})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,${CLIENT_FUZZ_SANITIZERS} ${CLIENT_FUZZ_FLAGS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,${CLIENT_FUZZ_SANITIZERS})
    target_link_libraries(${name} PRIVATE ${ARG_LINK})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endforeach()
endfunction()
