# The Fortran module kvr7dbio: its source include/kvr7dbio.f90 is installed in every case
# (install.cmake), for hosts whose compiler is not the one that built the library; the
# compiled kvr7dbio.mod is built by KVR_FORTRAN: AUTO when a Fortran compiler is found,
# ON (configure fails without one), OFF never. Building the library builds the module,
# so that whatever built the library leaves a complete install.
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
  # static archive, libKvr7dbio_fortran.a, that a Fortran host links beside the library.
  add_library(kvr7dbio_fortran STATIC ${PROJECT_SOURCE_DIR}/include/kvr7dbio.f90)
  set_target_properties(kvr7dbio_fortran PROPERTIES
    Fortran_MODULE_DIRECTORY ${KVR_FORTRAN_MODULE_DIR} OUTPUT_NAME Kvr7dbio_fortran
    POSITION_INDEPENDENT_CODE ON)
  target_include_directories(kvr7dbio_fortran INTERFACE ${KVR_FORTRAN_MODULE_DIR})
  add_dependencies(Kvr7dbio kvr7dbio_fortran)
  message(STATUS "Fortran module kvr7dbio.mod: built with ${CMAKE_Fortran_COMPILER} "
                 "(KVR_FORTRAN=${KVR_FORTRAN})")
elseif(kvr_fortran_choice STREQUAL "OFF")
  message(STATUS "Fortran module kvr7dbio.mod: not built (KVR_FORTRAN=OFF); "
                 "kvr7dbio.f90 is installed for the host's compiler")
else()
  message(STATUS "Fortran module kvr7dbio.mod: not built, no Fortran compiler found; "
                 "kvr7dbio.f90 is installed for the host's compiler")
endif()
