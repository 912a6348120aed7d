# What an analysis program needs to build against the library, and its install rules:
# the library (shared, or static with BUILD_SHARED_LIBS OFF), the C header, the Fortran
# module (its source always, compiled where fortran.cmake built it), a pkg-config file
# and a CMake package with the target Kvr7dbio::Kvr7dbio. Nothing of the tests,
# benchmarks or the internal archive is installed. `cmake --install build/default
# --prefix PREFIX` puts them under PREFIX.
include(CMakePackageConfigHelpers)

# The CMake package goes beside the library where find_package looks on every system:
# LIBDIR/cmake for lib and lib/<multiarch>. find_package looks in lib64 only on systems
# that use it for their own libraries (not on Debian's), so any other LIBDIR puts the
# package in lib/cmake, whence it finds the library all the same. KVR_INSTALL_CMAKEDIR
# chooses another place.
set(KVR_INSTALL_CMAKEDIR "" CACHE STRING
    "Where under the prefix the CMake package goes (empty: chosen by the library directory)")
if(KVR_INSTALL_CMAKEDIR)
  set(KVR_CMAKE_PACKAGE_DIR ${KVR_INSTALL_CMAKEDIR})
elseif(CMAKE_INSTALL_LIBDIR STREQUAL "lib"
       OR (CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib/${CMAKE_LIBRARY_ARCHITECTURE}"))
  set(KVR_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kvr7dbio)
else()
  set(KVR_CMAKE_PACKAGE_DIR lib/cmake/Kvr7dbio)
endif()

install(TARGETS Kvr7dbio EXPORT Kvr7dbioTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/kvr7dbio.h ${PROJECT_SOURCE_DIR}/include/kvr7dbio.f90
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The compiled Fortran module beside the header, so that one -I serves both.
if(TARGET kvr7dbio_fortran)
  install(FILES ${KVR_FORTRAN_MODULE_DIR}/kvr7dbio.mod DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  # The module's procedures, which a Fortran host links (-lKvr7dbio_fortran -lKvr7dbio).
  install(TARGETS kvr7dbio_fortran ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

# pkg-config: the prefix found from the file's own place, so that the tree can be
# installed under any prefix (or moved) without the file being written anew. A static
# library names the C++ runtime it needs in Libs.private ("pkg-config --static").
foreach(dir LIBDIR INCLUDEDIR)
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
configure_file(${CMAKE_CURRENT_LIST_DIR}/kvr7dbio.pc.in ${PROJECT_BINARY_DIR}/kvr7dbio.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kvr7dbio.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The CMake package: find_package(Kvr7dbio) and the target Kvr7dbio::Kvr7dbio.
install(EXPORT Kvr7dbioTargets NAMESPACE Kvr7dbio:: DESTINATION ${KVR_CMAKE_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/Kvr7dbioConfig.cmake.in
  ${PROJECT_BINARY_DIR}/Kvr7dbioConfig.cmake INSTALL_DESTINATION ${KVR_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/Kvr7dbioConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/Kvr7dbioConfig.cmake
              ${PROJECT_BINARY_DIR}/Kvr7dbioConfigVersion.cmake
        DESTINATION ${KVR_CMAKE_PACKAGE_DIR})
