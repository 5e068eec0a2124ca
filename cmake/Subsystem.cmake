# add_subsystem(NAME DEPENDS libs... TEST_DEPENDS libs... TOOLS programs...)
# Builds every .cpp of the calling folder into the static library NAME and every
# .cpp of its tests/ folder into NAME_tests, registered with ctest test by test.
# TOOLS names the programs of this build that the tests run: building NAME_tests
# builds them too, so that the test program built and run alone finds them.
# The .cpp files of tests/shared_state name the subsystem's shared state; they
# are linked into its tests and into the tests of every subsystem above it.
function(add_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;TEST_DEPENDS;TOOLS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY CLIENT_SUBSYSTEMS ${name})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  else()
    # A subsystem whose sources are still to come.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
  file(GLOB keepers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/shared_state/*.cpp)
  if(keepers)
    # Objects, not an archive: nothing refers to a keeper, it registers itself.
    add_library(${name}_shared_state OBJECT ${keepers})
    target_link_libraries(${name}_shared_state PUBLIC ${name} test_main)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    add_executable(${name}_tests ${tests})
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name}_tests PRIVATE ${name} test_main GTest::gmock ${ARG_TEST_DEPENDS})
    link_shared_state(${name}_tests ${name} ${ARG_DEPENDS})
    if(ARG_TOOLS)
      add_dependencies(${name}_tests ${ARG_TOOLS})
    endif()
    target_compile_definitions(${name}_tests PRIVATE CLIENT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    # ctest starts each test in the program's folder of the build tree; the
    # tests' main then gives every test a temporary folder and settings folder
    # of its own (testing/), so tests writing files never meet.
    set(workdir ${CMAKE_BINARY_DIR}/testrun/${name})
    file(MAKE_DIRECTORY ${workdir})
    gtest_discover_tests(${name}_tests WORKING_DIRECTORY ${workdir} DISCOVERY_TIMEOUT 120
                         PROPERTIES ENVIRONMENT "CLIENT_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
                                    ENVIRONMENT_MODIFICATION "XDG_CONFIG_HOME=set:${workdir}/xdg-config")
  endif()
endfunction()
