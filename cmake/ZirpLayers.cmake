# Keeps the game's libraries in one order, each linking only to those before it.
# Two checks, both failing the build:
# - at configure time, a library that names a later one among its links;
# - at link time, a library whose code uses a later one's without naming it: a
#   small program takes in every object of the library (whole archive) and only
#   the libraries before it, so any symbol from above is left undefined.

function(zirp_check_layers)
  # The platform the kit stands on in this build (the Windows build has no headless one).
  set(platform zirp_platform_headless)
  if(NOT TARGET ${platform})
    set(platform zirp_platform_win32)
  endif()
  set(below "")
  set(check_main ${CMAKE_BINARY_DIR}/layer-checks/LayerCheckMain.cpp)
  file(WRITE ${check_main} "// Built only to link every object of one library with those below it.\nint main() { return 0; }\n")
  foreach(layer IN LISTS ARGN)
    get_target_property(links ${layer} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link MATCHES "^zirp_" AND NOT link IN_LIST below)
        message(FATAL_ERROR "${layer} links ${link}, which does not come before it in the order: ${ARGN}")
      endif()
    endforeach()

    # The libraries below, highest first, then the platform the kit stands on.
    set(lower ${below})
    list(REVERSE lower)
    add_executable(${layer}_layer_check ${check_main})
    target_link_libraries(${layer}_layer_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>" ${lower}
                          ${platform})
    set_target_properties(${layer}_layer_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer-checks)
    list(APPEND below ${layer})
  endforeach()
endfunction()
