# On Windows the game imports opengl32.dll lazily (a delay-load import library made
# from the toolchain's own): the DLL is loaded at the first GL call, so a game that
# draws on the CPU never loads it. Elsewhere GL is linked as usual.
# Sets ZIRP_GL_LIBRARY to what the kit's libraries link for GL and, on Windows,
# ZIRP_LAZY_GL_DESCRIPTOR to the symbol of the library's delay-import descriptor
# (the platform binds every GL function through it before its first GL call).
if(NOT WIN32)
  set(ZIRP_GL_LIBRARY OpenGL::GL)
  return()
endif()

find_library(ZIRP_OPENGL32_IMPORT NAMES libopengl32.a opengl32 REQUIRED)
get_filename_component(ZIRP_TOOLCHAIN_BIN "${CMAKE_CXX_COMPILER}" DIRECTORY)
find_program(ZIRP_DLLTOOL NAMES ${ZIRP_MINGW_PREFIX}-dlltool dlltool HINTS "${ZIRP_TOOLCHAIN_BIN}" REQUIRED)
if(NOT CMAKE_NM)
  message(FATAL_ERROR "The toolchain's nm is needed to list opengl32's functions")
endif()

set(lazy_folder ${CMAKE_BINARY_DIR}/lazy-opengl32)
set(lazy_def ${lazy_folder}/opengl32.def)
# dlltool names the descriptor after the output file as given.
set(lazy_library_name lazy_opengl32.a)
set(lazy_library ${lazy_folder}/${lazy_library_name})
set(ZIRP_LAZY_GL_DESCRIPTOR __DELAY_IMPORT_DESCRIPTOR_lazy_opengl32_a)
file(MAKE_DIRECTORY ${lazy_folder})
# Every function the import library names, for the delay-load library to name too.
execute_process(COMMAND ${CMAKE_NM} ${ZIRP_OPENGL32_IMPORT} OUTPUT_VARIABLE symbols RESULT_VARIABLE listed)
string(REGEX MATCHALL "I __imp_[A-Za-z0-9_@]+" imports "${symbols}")
list(TRANSFORM imports REPLACE "^I __imp_" "")
list(REMOVE_DUPLICATES imports)
list(SORT imports)
if(NOT listed EQUAL 0 OR NOT "glBegin" IN_LIST imports OR NOT "wglCreateContext" IN_LIST imports)
  message(FATAL_ERROR "Could not list the functions of ${ZIRP_OPENGL32_IMPORT}")
endif()
list(JOIN imports "\n" exports)
file(CONFIGURE OUTPUT ${lazy_def} CONTENT "LIBRARY opengl32.dll\nEXPORTS\n${exports}\n")
if(${lazy_def} IS_NEWER_THAN ${lazy_library})
  execute_process(COMMAND ${ZIRP_DLLTOOL} --input-def opengl32.def --dllname opengl32.dll
                          --output-delaylib ${lazy_library_name}
                  WORKING_DIRECTORY ${lazy_folder} RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "${ZIRP_DLLTOOL} could not make ${lazy_library}")
  endif()
endif()

add_library(LazyGl::opengl32 STATIC IMPORTED)
set_target_properties(LazyGl::opengl32 PROPERTIES IMPORTED_LOCATION ${lazy_library})
set(ZIRP_GL_LIBRARY LazyGl::opengl32)
