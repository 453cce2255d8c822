# How every test of Zirp is declared. tests/README.md says how to use it.
#
#   zirp_add_gtest(<target> FOLDER <folder> SOURCES <file>...
#                  [LIBRARIES <lib>...] [DEFINITIONS <def>...] [DEPENDS <target>...]
#                  [GL | GL_SUITES <suite>...] [SOFTWARE] [X11] [TIMEOUT <seconds>])
#     One GoogleTest program; each of its tests is a ctest test named
#     <folder>.<Suite>.<Test> with the label <folder>. With SOFTWARE, every GL test
#     runs a second time on the CPU compositor, as <folder>.software.<Suite>.<Test>:
#     the same pixels without any GL context (the check of GL declarations proves it).
#
#   zirp_add_command_test(<name> FOLDER <folder> COMMAND <command>...
#                         [GL] [X11] [TIMEOUT <seconds>])
#     One ctest test <folder>.<name> that runs a program or script; exit code 77
#     means skipped.
#
# GL (every test of the program) or GL_SUITES (the tests of those suites) declare
# the tests whose process makes an OpenGL context. X11 declares the tests that
# need the real window: they get the label x11 and an X server of their own.
include_guard(GLOBAL)
include(GoogleTest)

set(ZIRP_TEST_SUPPORT_DIR ${PROJECT_SOURCE_DIR}/tests/support)
# Each test's per-user folder (XDG_DATA_HOME), so that no test run reads or
# replaces the settings and high scores of the player running it.
set(ZIRP_TEST_HOMES ${CMAKE_BINARY_DIR}/test-homes)

# The environment of one test, as a list. Every test gets SDL's dummy audio;
# tests without the real window draw through SDL's offscreen video driver.
#
# Mesa's software rasteriser starts one thread per core unless told otherwise, so
# a GL test would run differently on a 2-core and a 16-core machine (and the
# leak checker's tracer has crashed on some of those thread counts). Drawing the
# game's small frames on the calling thread is quick, and the same everywhere.
#
# Leak checking in the sanitizer build is on for every test that makes no GL
# context. GL tests have it off: the driver keeps allocations until exit that are
# not the game's, and the tracer does not survive the driver's threads.
function(_zirp_test_environment out)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "GL;X11" "" "")
  set(env SDL_AUDIODRIVER=dummy)
  if(NOT ARG_X11)
    list(APPEND env SDL_VIDEODRIVER=offscreen)
  endif()
  # Read by tests/support/GlDeclarationCheck.cpp.
  if(ARG_GL OR ARG_X11)
    list(APPEND env ZIRP_TEST_GL=1 LP_NUM_THREADS=0)
  else()
    list(APPEND env ZIRP_TEST_GL=0)
  endif()
  if(ZIRP_SANITIZE)
    if(ARG_GL OR ARG_X11)
      list(APPEND env ASAN_OPTIONS=detect_leaks=0)
    else()
      list(APPEND env ASAN_OPTIONS=detect_leaks=1)
    endif()
    list(APPEND env UBSAN_OPTIONS=print_stacktrace=1
         LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp)
  endif()
  set(${out} "${env}" PARENT_SCOPE)
endfunction()

# Labels of one test: its folder, and x11 for the real window.
function(_zirp_test_labels out folder)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "X11" "" "")
  set(labels ${folder})
  if(ARG_X11)
    list(APPEND labels x11)
  endif()
  set(${out} "${labels}" PARENT_SCOPE)
endfunction()

# Tests of the real window talk to the X server through the pointer and the
# keyboard focus, so each one gets a server of its own and none waits for another.
function(_zirp_x11_command out)
  set(${out} bash ${ZIRP_TEST_SUPPORT_DIR}/with-x-server.sh ${ARGN} PARENT_SCOPE)
endfunction()

# Stops the configuration when FOLDER or the list of what to run (SOURCES,
# COMMAND) is missing, and gives a test without TIMEOUT two minutes.
macro(_zirp_require_test_arguments caller what)
  if(NOT ARG_FOLDER OR NOT ARG_${what})
    message(FATAL_ERROR "${caller}: FOLDER and ${what} are required")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
endmacro()

function(zirp_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "GL;X11;SOFTWARE" "FOLDER;TIMEOUT"
                        "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS;GL_SUITES")
  _zirp_require_test_arguments("zirp_add_gtest(${target})" SOURCES)
  add_executable(${target} ${ARG_SOURCES} ${ZIRP_TEST_SUPPORT_DIR}/GlDeclarationCheck.cpp)
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} zirp_testing GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # GoogleTest's assertions take most of an optimised build's time; the test's own
  # code needs no speed, while the game's libraries keep the build's optimisation.
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Og>)
  if(ARG_DEFINITIONS)
    target_compile_definitions(${target} PRIVATE ${ARG_DEFINITIONS})
  endif()
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()

  set(flags)
  if(ARG_X11)
    list(APPEND flags X11)
  endif()
  _zirp_test_environment(plain_env ${flags})
  _zirp_test_environment(gl_env GL ${flags})
  _zirp_test_labels(labels ${ARG_FOLDER} ${flags})
  if(ARG_GL)
    set(plain_env "${gl_env}")
  endif()

  if(ARG_X11)
    # gtest_discover_tests runs every test through the target's emulator; it
    # takes no launcher of its own before CMake 3.29.
    _zirp_x11_command(executor)
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${executor})
  endif()
  gtest_discover_tests(${target}
    TEST_PREFIX "${ARG_FOLDER}."
    TEST_LIST ${target}_TESTS
    DISCOVERY_TIMEOUT 60)

  # The properties are set by a script of our own that ctest reads after the
  # discovered tests: gtest_discover_tests keeps only the first item of a list
  # given in its PROPERTIES.
  set(gl_pattern "")
  if(ARG_GL_SUITES)
    list(JOIN ARG_GL_SUITES "|" suites)
    # Suites of typed or value-parameterised tests carry an instance prefix.
    set(gl_pattern "^${ARG_FOLDER}\\.([^./]+/)?(${suites})\\.")
  endif()
  # The software renderer's runs: the GL tests again, told to draw on the CPU.
  set(software_script "")
  if(ARG_SOFTWARE)
    set(filter "*")
    if(ARG_GL_SUITES)
      set(filter "")
      foreach(suite IN LISTS ARG_GL_SUITES)
        string(APPEND filter "${suite}.*:*/${suite}.*:")
      endforeach()
    endif()
    gtest_discover_tests(${target}
      TEST_PREFIX "${ARG_FOLDER}.software."
      TEST_LIST ${target}_SOFTWARE_TESTS
      TEST_FILTER "${filter}"
      DISCOVERY_TIMEOUT 60)
    set(software_env "${plain_env}")
    if(ARG_GL)
      _zirp_test_environment(software_env ${flags})
    endif()
    list(APPEND software_env ZIRP_RENDERER=software)
    string(CONCAT software_script
      "foreach(name IN LISTS ${target}_SOFTWARE_TESTS)\n"
      "  set(env [==[${software_env}]==])\n"
      "  list(APPEND env \"XDG_DATA_HOME=${ZIRP_TEST_HOMES}/\${name}\")\n"
      "  set_tests_properties(\"\${name}\" PROPERTIES ENVIRONMENT \"\${env}\"\n"
      "    LABELS [==[${labels};software]==] TIMEOUT ${ARG_TIMEOUT})\n"
      "endforeach()\n")
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
  file(WRITE ${script}
    "foreach(name IN LISTS ${target}_TESTS)\n"
    "  set(env [==[${plain_env}]==])\n"
    "  if(NOT [==[${gl_pattern}]==] STREQUAL \"\" AND name MATCHES [==[${gl_pattern}]==])\n"
    "    set(env [==[${gl_env}]==])\n"
    "  endif()\n"
    "  list(APPEND env \"XDG_DATA_HOME=${ZIRP_TEST_HOMES}/\${name}\")\n"
    "  set_tests_properties(\"\${name}\" PROPERTIES ENVIRONMENT \"\${env}\"\n"
    "    LABELS [==[${labels}]==] TIMEOUT ${ARG_TIMEOUT})\n"
    "endforeach()\n"
    "${software_script}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

function(zirp_add_command_test name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "GL;X11" "FOLDER;TIMEOUT" "COMMAND")
  _zirp_require_test_arguments("zirp_add_command_test(${name})" COMMAND)
  set(flags)
  foreach(flag GL X11)
    if(ARG_${flag})
      list(APPEND flags ${flag})
    endif()
  endforeach()
  _zirp_test_environment(env ${flags})
  _zirp_test_labels(labels ${ARG_FOLDER} ${flags})
  set(command ${ARG_COMMAND})
  if(ARG_X11)
    _zirp_x11_command(command ${ARG_COMMAND})
  endif()
  list(APPEND env XDG_DATA_HOME=${ZIRP_TEST_HOMES}/${ARG_FOLDER}.${name})
  add_test(NAME ${ARG_FOLDER}.${name} COMMAND ${command})
  set_tests_properties(${ARG_FOLDER}.${name} PROPERTIES
    ENVIRONMENT "${env}" LABELS "${labels}" TIMEOUT ${ARG_TIMEOUT} SKIP_RETURN_CODE 77)
  if(ARG_X11)
    # Mostly waiting on the real clock: started first, they run beside the rest.
    set_tests_properties(${ARG_FOLDER}.${name} PROPERTIES COST 1000)
  endif()
endfunction()
