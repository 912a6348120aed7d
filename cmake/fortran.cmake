# SPDX-License-Identifier: MIT
# The Fortran module kvr7dbio: its source include/kvr7dbio.f90 is installed in every case
# (install.cmake), for hosts whose compiler is not the one that built the library; the
# compiled kvr7dbio.mod is built by KVR_FORTRAN: AUTO when a Fortran compiler is found,
# ON (configure fails without one), OFF never. Building the library builds the module,
# so that whatever built the library leaves a complete install. A Fortran host links the
# targets Kvr7dbio::fortran (shared) or Kvr7dbio::fortran_static, or the pkg-config
# package kvr7dbio-fortran: the module's procedures and the library, with the directory
# of the compiled module. They are apart from the C targets because the compiled module
# belongs to one Fortran compiler and exists only where one built it.
set(kvr_fortran_choice ${KVR_FORTRAN})
string(TOUPPER "${kvr_fortran_choice}" kvr_fortran_choice)
if(NOT kvr_fortran_choice STREQUAL "AUTO")
  if(kvr_fortran_choice)
    set(kvr_fortran_choice ON)
  else()
    set(kvr_fortran_choice OFF)
  endif()
endif()

if(NOT kvr_fortran_choice STREQUAL "OFF")
  include(CheckLanguage)
  check_language(Fortran)
  if(CMAKE_Fortran_COMPILER)
    enable_language(Fortran)
  elseif(kvr_fortran_choice STREQUAL "ON")
    message(FATAL_ERROR "KVR_FORTRAN is ON, but no Fortran compiler was found (Debian: "
                        "apt-get install gfortran; or configure with -DKVR_FORTRAN=OFF)")
  endif()
endif()

if(CMAKE_Fortran_COMPILER AND NOT kvr_fortran_choice STREQUAL "OFF")
  set(KVR_FORTRAN_MODULE_DIR ${PROJECT_BINARY_DIR}/fortran)
  # The module's procedures (the routines that take texts) are code of their own: a
  # static archive, libKvr7dbio_fortran.a, that a Fortran host links before the library.
  # Its source is compiled from a copy in the build tree that names itself in line markers
  # as "kvr7dbio.f90" (taken as already preprocessed): gfortran writes the name of the
  # file it compiles into the code's run-time messages (allocation failures), and no path
  # of the build may go into an installed file.
  file(READ ${PROJECT_SOURCE_DIR}/include/kvr7dbio.f90 kvr_module_source)
  file(WRITE ${PROJECT_BINARY_DIR}/CMakeFiles/kvr7dbio.f90.new
       "# 1 \"kvr7dbio.f90\"\n# 1 \"<built-in>\"\n# 1 \"<command-line>\"\n# 1 \"kvr7dbio.f90\"\n"
       "${kvr_module_source}")
  configure_file(${PROJECT_BINARY_DIR}/CMakeFiles/kvr7dbio.f90.new ${PROJECT_BINARY_DIR}/kvr7dbio.f90 COPYONLY)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/include/kvr7dbio.f90)
  set_source_files_properties(${PROJECT_BINARY_DIR}/kvr7dbio.f90 PROPERTIES
    Fortran_PREPROCESS OFF COMPILE_OPTIONS -fpreprocessed)
  add_library(kvr7dbio_fortran STATIC ${PROJECT_BINARY_DIR}/kvr7dbio.f90)
  set_target_properties(kvr7dbio_fortran PROPERTIES
    Fortran_MODULE_DIRECTORY ${KVR_FORTRAN_MODULE_DIR} OUTPUT_NAME Kvr7dbio_fortran
    POSITION_INDEPENDENT_CODE ON EXPORT_NAME fortran_procedures)
  kvr_harden(kvr7dbio_fortran)

  # The compiled module is good for one compiler's module format only, so it is installed
  # under a directory of the library's architecture and of that format, as distributions
  # keep Fortran modules: LIBDIR/fortran/gfortran-mod-15 for gfortran's format 15
  # (gfortran 8 to 14), <compiler>-<version> for another compiler. The format is read from
  # a module the compiler makes here; the source module stays in include/.
  string(TOLOWER "${CMAKE_Fortran_COMPILER_ID}" kvr_fc_id)
  set(kvr_fc_dir ${kvr_fc_id}-${CMAKE_Fortran_COMPILER_VERSION})
  if(CMAKE_Fortran_COMPILER_ID STREQUAL "GNU")
    set(probe ${PROJECT_BINARY_DIR}/CMakeFiles/kvr_modversion)
    file(MAKE_DIRECTORY ${probe})
    file(WRITE ${probe}/probe.f90 "module kvr_probe\nend module\n")
    execute_process(COMMAND ${CMAKE_Fortran_COMPILER} -c probe.f90 -o probe.o
                    WORKING_DIRECTORY ${probe} RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    find_program(KVR_GZIP gzip)
    if(NOT failed AND KVR_GZIP)
      execute_process(COMMAND ${KVR_GZIP} -dc ${probe}/kvr_probe.mod
                      OUTPUT_VARIABLE header ERROR_QUIET)
    endif()
    if(header MATCHES "module version '([0-9]+)'")
      set(kvr_fc_dir gfortran-mod-${CMAKE_MATCH_1})
    else()
      string(REGEX MATCH "^[0-9]+" major "${CMAKE_Fortran_COMPILER_VERSION}")
      set(kvr_fc_dir gfortran-${major})
    endif()
  endif()
  set(KVR_INSTALL_FORTRAN_MODULEDIR "" CACHE STRING
      "Where under the prefix the compiled Fortran module goes (empty: LIBDIR/fortran/<its compiler's format>)")
  if(KVR_INSTALL_FORTRAN_MODULEDIR)
    set(KVR_INSTALL_FMODDIR ${KVR_INSTALL_FORTRAN_MODULEDIR})
  else()
    set(KVR_INSTALL_FMODDIR ${CMAKE_INSTALL_LIBDIR}/fortran/${kvr_fc_dir})
  endif()
  target_include_directories(kvr7dbio_fortran INTERFACE
    $<BUILD_INTERFACE:${KVR_FORTRAN_MODULE_DIR}> $<INSTALL_INTERFACE:${KVR_INSTALL_FMODDIR}>)

  # What a Fortran host links: the module's procedures, then the library they call.
  # Kvr7dbio::fortran with the shared library, Kvr7dbio::fortran_static with the static one.
  add_library(Kvr7dbio_fortran_shared INTERFACE)
  target_link_libraries(Kvr7dbio_fortran_shared INTERFACE kvr7dbio_fortran Kvr7dbio)
  add_library(Kvr7dbio_fortran_static INTERFACE)
  target_link_libraries(Kvr7dbio_fortran_static INTERFACE kvr7dbio_fortran Kvr7dbio_static)
  set_target_properties(Kvr7dbio_fortran_shared PROPERTIES EXPORT_NAME fortran)
  set_target_properties(Kvr7dbio_fortran_static PROPERTIES EXPORT_NAME fortran_static)
  add_library(Kvr7dbio::fortran ALIAS Kvr7dbio_fortran_shared)
  add_library(Kvr7dbio::fortran_static ALIAS Kvr7dbio_fortran_static)
  add_dependencies(Kvr7dbio kvr7dbio_fortran)
  message(STATUS "Fortran module kvr7dbio.mod: built with ${CMAKE_Fortran_COMPILER} "
                 "(KVR_FORTRAN=${KVR_FORTRAN}), installed in ${KVR_INSTALL_FMODDIR}")
elseif(kvr_fortran_choice STREQUAL "OFF")
  message(STATUS "Fortran module kvr7dbio.mod: not built (KVR_FORTRAN=OFF); "
                 "kvr7dbio.f90 is installed for the host's compiler")
else()
  message(STATUS "Fortran module kvr7dbio.mod: not built, no Fortran compiler found; "
                 "kvr7dbio.f90 is installed for the host's compiler")
endif()
