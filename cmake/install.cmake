# SPDX-License-Identifier: MIT
# What an analysis program needs to build against the library, and its install rules:
# both libraries (libKvr7dbio.so and libKvr7dbio.a), the C header, the Fortran module (its
# source always, compiled where fortran.cmake built it), a pkg-config file, a CMake
# package with the targets Kvr7dbio::Kvr7dbio (shared) and Kvr7dbio::static (and, with
# the compiled module, Kvr7dbio::fortran and Kvr7dbio::fortran_static), the documents,
# the licence, the news and the manual page. Nothing of the tests, benchmarks or the internal archives is installed.
# `cmake --install build/default --prefix PREFIX` puts them under PREFIX.
include(CMakePackageConfigHelpers)

# The CMake package goes beside the library, in LIBDIR/cmake. find_package looks there
# under every prefix it is given for lib and lib/<multiarch>, for lib64 only on systems
# whose own libraries are in lib64 (not Debian's); elsewhere a host gives Kvr7dbio_DIR.
# KVR_INSTALL_CMAKEDIR chooses another place.
set(KVR_INSTALL_CMAKEDIR "" CACHE STRING
    "Where under the prefix the CMake package goes (empty: LIBDIR/cmake/Kvr7dbio)")
if(KVR_INSTALL_CMAKEDIR)
  set(KVR_CMAKE_PACKAGE_DIR ${KVR_INSTALL_CMAKEDIR})
else()
  set(KVR_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kvr7dbio)
endif()

install(TARGETS Kvr7dbio Kvr7dbio_static EXPORT Kvr7dbioTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/kvr7dbio.h ${PROJECT_SOURCE_DIR}/include/kvr7dbio.f90
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The compiled Fortran module in its compiler's directory (fortran.cmake), the module's
# procedures beside the libraries, and the targets Kvr7dbio::fortran and
# Kvr7dbio::fortran_static that link them.
if(TARGET kvr7dbio_fortran)
  install(FILES ${KVR_FORTRAN_MODULE_DIR}/kvr7dbio.mod DESTINATION ${KVR_INSTALL_FMODDIR})
  install(TARGETS kvr7dbio_fortran Kvr7dbio_fortran_shared Kvr7dbio_fortran_static
          EXPORT Kvr7dbioTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

# pkg-config: the prefix found from the file's own place, so that the tree can be
# installed under any prefix (or moved) without the file being written anew; installed to
# a prefix of the system (/usr or /usr/local, where nothing is moved), the file names the
# prefix itself, so that pkg-config prints plain system paths (-I/usr/include, which it
# leaves out as the system's own) and not a path through the file's directory. Which of
# the two is chosen when the files are installed, for the prefix they go to. The static
# library's C++ runtime is named in Libs.private ("pkg-config --static").
set(CMAKE_INSTALL_FMODDIR "${KVR_INSTALL_FMODDIR}")
foreach(dir LIBDIR INCLUDEDIR FMODDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(KVR_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(KVR_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(KVR_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH KVR_PC_UP /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  string(REGEX REPLACE "/$" "" KVR_PC_UP "${KVR_PC_UP}")
  set(KVR_PC_PREFIX "\${pcfiledir}/${KVR_PC_UP}")
endif()
set(KVR_PC_LIBS_PRIVATE "")
foreach(lib ${KVR_CXX_RUNTIME})
  string(APPEND KVR_PC_LIBS_PRIVATE " -l${lib}")
endforeach()
if(KVR_PC_LIBS_PRIVATE)
  set(KVR_PC_LIBS_PRIVATE "Libs.private:${KVR_PC_LIBS_PRIVATE}")
endif()
set(kvr_pc_files ${PROJECT_BINARY_DIR}/kvr7dbio.pc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kvr7dbio.pc.in ${PROJECT_BINARY_DIR}/kvr7dbio.pc @ONLY)
# A Fortran host's: kvr7dbio-fortran, the compiled module's directory and its procedures,
# requiring kvr7dbio (so "--libs" gives -lKvr7dbio_fortran -lKvr7dbio, in that order).
if(TARGET kvr7dbio_fortran)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/kvr7dbio-fortran.pc.in ${PROJECT_BINARY_DIR}/kvr7dbio-fortran.pc @ONLY)
  list(APPEND kvr_pc_files ${PROJECT_BINARY_DIR}/kvr7dbio-fortran.pc)
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  install(FILES ${kvr_pc_files} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
else()
  install(CODE "set(KVR_PC_FILES \"${kvr_pc_files}\")
    set(KVR_PC_WORK \"${PROJECT_BINARY_DIR}/CMakeFiles/kvr_pc_installed\")
    set(KVR_PC_DESTINATION \"${CMAKE_INSTALL_LIBDIR}/pkgconfig\")")
  install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_pc.cmake)
endif()

# The CMake package: find_package(Kvr7dbio), the targets Kvr7dbio::Kvr7dbio and
# Kvr7dbio::static.
install(EXPORT Kvr7dbioTargets NAMESPACE Kvr7dbio:: DESTINATION ${KVR_CMAKE_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/Kvr7dbioConfig.cmake.in
  ${PROJECT_BINARY_DIR}/Kvr7dbioConfig.cmake INSTALL_DESTINATION ${KVR_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/Kvr7dbioConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/Kvr7dbioConfig.cmake
              ${PROJECT_BINARY_DIR}/Kvr7dbioConfigVersion.cmake
        DESTINATION ${KVR_CMAKE_PACKAGE_DIR})

# The documents, in DOCDIR (share/doc/kvr7dbio) as they lie in the source tree, so that
# the README's links hold: the README, every page of docs/, and the examples' sources (C
# and Fortran) with the sample model that the reading examples open.
file(GLOB kvr_doc_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/NEWS.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The manual page kvr7dbio(3), in MANDIR/man3 (share/man/man3).
install(FILES ${PROJECT_SOURCE_DIR}/docs/kvr7dbio.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)
install(FILES ${kvr_doc_pages} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES ${PROJECT_SOURCE_DIR}/examples/kvr7_demo.c ${PROJECT_SOURCE_DIR}/examples/kvr7_read.c
              ${PROJECT_SOURCE_DIR}/examples/kvr7_append.c
              ${PROJECT_SOURCE_DIR}/examples/kvr7_demo.f90 ${PROJECT_SOURCE_DIR}/examples/kvr7_read.f90
              ${PROJECT_SOURCE_DIR}/examples/kvr7_append.f90
              ${PROJECT_SOURCE_DIR}/examples/block.DMP
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
