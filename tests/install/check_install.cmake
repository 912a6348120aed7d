# SPDX-License-Identifier: MIT
# Installs the build tree BUILD into DIR/prefix, an empty directory (stripped with
# STRIP=ON, as a packager installs), and checks that an analysis program builds and runs
# against what is there alone:
# - the build of the README's first command (the target kvr7-demo) builds every file the
#   install takes from the build tree (checked in Ninja's graph when GENERATOR is Ninja);
# - the prefix holds both libraries (libKvr7dbio.so, its soname and its full version, its
#   dll_ routines of one version node, bound at load time with read-only relocations;
#   libKvr7dbio.a, which defines no global symbol but the dll_ routines and the standard
#   library's weak ones), the header, the Fortran module's source and, when FC names a
#   Fortran compiler, the compiled module in FMODDIR (by default the one directory
#   LIBDIR/fortran/*/ that holds it), the module's procedures libKvr7dbio_fortran.a and
#   their pkg-config file kvr7dbio-fortran.pc, the pkg-config file, the CMake package (in
#   CMAKEDIR), the manual page kvr7dbio(3) in MANDIR/man3 (share/man), the lock command
#   kvr7lock in BINDIR (bin), which runs, and its manual page in MANDIR/man1 and, in DOCDIR, the
#   README, the news, the licence, every page of SOURCE/docs, the examples' sources (C and
#   Fortran) and the sample model, each as the source tree has it; and nothing else;
# - no installed file holds the path of the source tree, of the build tree or of DIR
#   ("strings" over the whole file, debug information included, and the compiled module
#   unpacked; not with FLAGS, whose sanitizer instrumentation names the source files);
#   with HARDENED=ON (an optimised build)
#   the shared library calls the stack protector's __stack_chk_fail; the static library
#   holds machine code and no intermediate code of link-time optimisation;
# - the shared library's thread storage is a few words at most, so that a host loads it at
#   run time: SOURCE/tests/hosts/dlopen_host.c compiled by CC loads it with dlopen and
#   unloads it, twice over, and where python3 is present (not with FLAGS) ctypes loads it;
# - the example host as installed (DOCDIR/examples/kvr7_demo.c) compiled by CC with the
#   flags of "pkg-config --cflags --libs kvr7dbio" runs as check_demo.cmake wants it, linked to
#   the shared library under its version node; compiled with "pkg-config --static" and
#   -static (not with FLAGS: a sanitizer's runtime cannot be linked so), it runs the
#   same with no shared library of ours;
# - the append example as installed (DOCDIR/examples/kvr7_append.c), built the same way,
#   appends a load case to that example's model as check_append.cmake wants it (the load
#   cases counted by SOURCE/tests/install/loadcases.c);
# - the CMake project consumer/ builds the same host with find_package(Kvr7dbio), once
#   with Kvr7dbio::Kvr7dbio and once with Kvr7dbio::static, the prefix given as
#   CMAKE_PREFIX_PATH (and Kvr7dbio_DIR for a package outside lib/), and both run the same;
# - the reading example as installed in DOCDIR, built through pkg-config, reads the
#   installed sample model and prints what the installed README shows (check_read.cmake);
# - the Fortran PLATE host (SOURCE/tests/hosts/plate_host.f90, "use kvr7dbio") built by FC
#   each way the README gives, with the shared and with the static library: the
#   README's gfortran line, "pkg-config kvr7dbio-fortran" (between -Wl,-Bstatic and
#   -Wl,-Bdynamic for the static library), and the CMake project consumer/ with Kvr7dbio::fortran and
#   Kvr7dbio::fortran_static; each writes its model with every status 0, its files as
#   check_plate_files.cmake wants them;
# - the Fortran examples as installed in DOCDIR: the writing example built by the
#   README's gfortran line runs as check_demo_fortran.cmake wants it, the append example
#   built so appends its load case to that model as check_append.cmake wants it, the
#   reading example
#   built through "pkg-config kvr7dbio-fortran" prints what the installed README shows
#   (check_read.cmake);
# - the pkg-config files of an install to /usr, staged under DESTDIR and read with
#   PKG_CONFIG_SYSROOT_DIR, name the prefix /usr itself: "pkg-config --cflags --libs"
#   prints no "..", and every -I and -L it prints is a directory of the staged tree.
# FLAGS are given to every compile and link (the sanitizer options of a sanitizer build,
# whose library needs their runtime in the program). Besides the build's own test, CI
# runs it on the README's packager build, installed into lib and into lib64.
cmake_policy(VERSION 3.25)
foreach(var BUILD DIR SOURCE CC LIBDIR INCLUDEDIR CMAKEDIR DOCDIR VERSION SOVERSION GENERATOR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_install.cmake needs -D${var}=...")
  endif()
endforeach()
separate_arguments(flags UNIX_COMMAND "${FLAGS}")

file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}/prefix")
set(prefix "${DIR}/prefix")
set(libdir "${prefix}/${LIBDIR}")
set(includedir "${prefix}/${INCLUDEDIR}")
set(docdir "${prefix}/${DOCDIR}")
if(NOT DEFINED MANDIR)
  set(MANDIR share/man)
endif()
if(NOT DEFINED BINDIR)
  set(BINDIR bin)
endif()

# Runs the command given, ending the check with its output when it fails.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: status ${status}\n${ARGN}\n${output}${errors}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

if(STRIP)
  set(strip --strip)
endif()
run("install" ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}" ${strip})

# ---- What is installed ------------------------------------------------------------------
set(expected
  ${LIBDIR}/libKvr7dbio.so
  ${LIBDIR}/libKvr7dbio.so.${SOVERSION}
  ${LIBDIR}/libKvr7dbio.so.${VERSION}
  ${LIBDIR}/libKvr7dbio.a
  ${INCLUDEDIR}/kvr7dbio.h
  ${INCLUDEDIR}/kvr7dbio.f90
  ${LIBDIR}/pkgconfig/kvr7dbio.pc
  ${CMAKEDIR}/Kvr7dbioConfig.cmake
  ${CMAKEDIR}/Kvr7dbioConfigVersion.cmake
  ${CMAKEDIR}/Kvr7dbioTargets.cmake)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${prefix}" "${prefix}/*")
if(FC)
  if(NOT DEFINED FMODDIR)
    # The compiler's own directory under LIBDIR/fortran, whatever its name.
    set(found ${installed})
    list(FILTER found INCLUDE REGEX "^${LIBDIR}/fortran/[^/]+/kvr7dbio\\.mod$")
    list(LENGTH found count)
    if(NOT count EQUAL 1)
      message(FATAL_ERROR "not one compiled module in ${LIBDIR}/fortran/*/: ${found}")
    endif()
    get_filename_component(FMODDIR "${found}" DIRECTORY)
  endif()
  list(APPEND expected ${FMODDIR}/kvr7dbio.mod ${LIBDIR}/libKvr7dbio_fortran.a
       ${LIBDIR}/pkgconfig/kvr7dbio-fortran.pc)
endif()
list(APPEND expected ${MANDIR}/man3/kvr7dbio.3 ${BINDIR}/kvr7lock ${MANDIR}/man1/kvr7lock.1)
# The documents: each where the source tree has it, under DOCDIR.
file(GLOB pages RELATIVE "${SOURCE}" "${SOURCE}/docs/*.md")
set(documents README.md NEWS.md LICENSE ${pages} examples/kvr7_demo.c examples/kvr7_read.c
    examples/kvr7_append.c examples/kvr7_demo.f90 examples/kvr7_read.f90
    examples/kvr7_append.f90 examples/block.DMP)
foreach(file ${documents})
  list(APPEND expected ${DOCDIR}/${file})
endforeach()
set(faults "")
foreach(file ${expected})
  if(NOT file IN_LIST installed)
    string(APPEND faults "  missing: ${file}\n")
  endif()
endforeach()
foreach(file ${installed})
  # The targets of each build type beside the package's target file.
  if(NOT file IN_LIST expected
     AND NOT file MATCHES "^${CMAKEDIR}/Kvr7dbioTargets-[a-z]+\\.cmake$")
    string(APPEND faults "  not ours to install: ${file}\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "the prefix does not hold what it should:\n${faults}")
endif()
foreach(file ${documents})
  if(EXISTS "${docdir}/${file}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${SOURCE}/${file}" "${docdir}/${file}"
                    RESULT_VARIABLE differ)
    if(differ)
      message(FATAL_ERROR "${DOCDIR}/${file} is not the source tree's ${file}")
    endif()
  endif()
endforeach()

foreach(page man3/kvr7dbio.3 man1/kvr7lock.1)
  get_filename_component(name ${page} NAME)
  if(EXISTS "${prefix}/${MANDIR}/${page}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${SOURCE}/docs/${name}"
                            "${prefix}/${MANDIR}/${page}" RESULT_VARIABLE differ)
    if(differ)
      message(FATAL_ERROR "${MANDIR}/${page} is not the source tree's docs/${name}")
    endif()
  endif()
endforeach()
# The lock command as installed runs, and says how it is used.
run("kvr7lock --help" "${prefix}/${BINDIR}/kvr7lock" --help)

# ---- What the README's first command builds ---------------------------------------------
# It builds the target kvr7-demo alone; the install takes the libraries and the Fortran
# module from the build tree, so that target must need them all.
if(GENERATOR STREQUAL "Ninja")
  find_program(NINJA ninja)
  run("the inputs of kvr7-demo" ${NINJA} -C "${BUILD}" -t inputs kvr7-demo)
  string(REPLACE "\n" ";" inputs "${output}")
  set(needed libKvr7dbio.so.${VERSION} libKvr7dbio.a kvr7lock)
  if(FC)
    list(APPEND needed libKvr7dbio_fortran.a kvr7dbio.f90.o)  # the module: its object's byproduct
  endif()
  foreach(file ${needed})
    set(hits ${inputs})
    list(FILTER hits INCLUDE REGEX "(^|/)${file}$")
    if(NOT hits)
      message(FATAL_ERROR "building kvr7-demo does not build ${file}, which the install takes")
    endif()
  endforeach()
endif()

# ---- No path of the trees in an installed file ----------------------------------------------
find_program(STRINGS strings)
find_program(GZIP gzip)
if(NOT STRINGS OR NOT GZIP)
  message(FATAL_ERROR "no strings or gzip: the installed files cannot be searched for paths")
endif()
set(paths "${SOURCE}" "${BUILD}" "${DIR}")
foreach(path ${SOURCE} ${BUILD} ${DIR})
  file(REAL_PATH "${path}" real)
  list(APPEND paths "${real}")
endforeach()
list(REMOVE_DUPLICATES paths)
# A sanitizer build (FLAGS) is not checked: its instrumentation names the source files.
foreach(file ${installed})
  if(IS_SYMLINK "${prefix}/${file}" OR flags)
    continue()
  endif()
  run("strings ${file}" ${STRINGS} -a "${prefix}/${file}")
  set(text "${output}")
  if(file MATCHES "\\.mod$")
    run("unpacking ${file}" ${GZIP} -dc "${prefix}/${file}")
    string(APPEND text "${output}")
  endif()
  foreach(path ${paths})
    string(FIND "${text}" "${path}" at)
    if(NOT at EQUAL -1)
      string(SUBSTRING "${text}" ${at} 120 around)
      message(FATAL_ERROR "${file} holds the path ${path}: ${around}")
    endif()
  endforeach()
endforeach()

foreach(link libKvr7dbio.so libKvr7dbio.so.${SOVERSION})
  if(NOT IS_SYMLINK "${libdir}/${link}")
    message(FATAL_ERROR "${link} is not a symbolic link")
  endif()
endforeach()
find_program(READELF readelf)
if(NOT READELF)
  message(FATAL_ERROR "no readelf: the shared library cannot be checked")
endif()
run("readelf" ${READELF} -d -l -W "${libdir}/libKvr7dbio.so.${VERSION}")
if(NOT output MATCHES "\\(SONAME\\)[^\n]*\\[libKvr7dbio\\.so\\.${SOVERSION}\\]")
  message(FATAL_ERROR "the soname is not libKvr7dbio.so.${SOVERSION}:\n${output}")
endif()
# Hardening: every relocation done at load time (BIND_NOW), the relocated data read-only
# after it (GNU_RELRO), no run path.
if(NOT output MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW" OR NOT output MATCHES "GNU_RELRO")
  message(FATAL_ERROR "the shared library is not bound at load time with read-only relocations:\n${output}")
endif()
if(output MATCHES "\\((RPATH|RUNPATH)\\)")
  message(FATAL_ERROR "the shared library carries a run path:\n${output}")
endif()
# Loadable at run time: a library of the static model of thread storage takes its block
# from the little the loader keeps for libraries loaded later (dlopen, an interpreter's
# ctypes), so its block must stay within a few words.
if(output MATCHES "\n +TLS +0x[0-9a-f]+ +0x[0-9a-f]+ +0x[0-9a-f]+ +0x[0-9a-f]+ +0x([0-9a-f]+)")
  math(EXPR tls "0x${CMAKE_MATCH_1}")
  if(tls GREATER 64)
    message(FATAL_ERROR "the shared library's thread storage is ${tls} bytes, more than a "
                        "library loaded at run time may take:\n${output}")
  endif()
endif()
# The static library holds machine code and no compiler's intermediate code, also when
# it was built with link-time optimisation (from fat objects), so that any compiler and
# linker can link it.
run("readelf" ${READELF} -S -W "${libdir}/libKvr7dbio.a")
if(output MATCHES "\\.gnu\\.lto_" OR NOT output MATCHES " \\.text +PROGBITS +[0-9a-f]+ [0-9a-f]+ 0*[1-9a-f]")
  message(FATAL_ERROR "libKvr7dbio.a does not hold machine code alone:\n${output}")
endif()
if(HARDENED)
  run("readelf" ${READELF} --dyn-syms -W "${libdir}/libKvr7dbio.so.${VERSION}")
  if(NOT output MATCHES " UND __stack_chk_fail")
    message(FATAL_ERROR "the shared library was built without the stack protector")
  endif()
endif()
foreach(lib libKvr7dbio.so.${VERSION} libKvr7dbio.a)
  run("the symbols of ${lib}" ${CMAKE_COMMAND} "-DLIB=${libdir}/${lib}"
      "-DEXPECTED=${SOURCE}/tests/exports.txt" -P "${SOURCE}/tests/check_exports.cmake")
endforeach()

# The shared library the program HOST needs, if any (NEEDED), and the version node of
# the dll_ routines it calls.
function(linked_to host)
  execute_process(COMMAND ${READELF} -d -W --dyn-syms "${host}" OUTPUT_VARIABLE out)
  set(needed "")
  if(out MATCHES "\\(NEEDED\\)[^\n]*\\[(libKvr7dbio[^]]*)\\]")
    set(needed ${CMAKE_MATCH_1})
  endif()
  set(node "")
  if(out MATCHES " UND dll_[a-z0-9]+@([A-Za-z0-9_.]+)")
    set(node ${CMAKE_MATCH_1})
  endif()
  set(needed "${needed}" PARENT_SCOPE)
  set(node "${node}" PARENT_SCOPE)
endfunction()
function(expect_shared host)
  linked_to("${host}")
  if(NOT needed STREQUAL "libKvr7dbio.so.${SOVERSION}" OR NOT node MATCHES "^KVR7DBIO_")
    message(FATAL_ERROR "${host} needs \"${needed}\" and calls routines of version \"${node}\", "
                        "not libKvr7dbio.so.${SOVERSION} and its version node")
  endif()
endfunction()
function(expect_static host)
  linked_to("${host}")
  if(needed)
    message(FATAL_ERROR "${host} is linked to the static library but needs ${needed}")
  endif()
endfunction()

# ---- The installed library loaded at run time ------------------------------------------------
# The host that is not linked to the library loads it by its soname's path twice over
# (SOURCE/tests/hosts/dlopen_host.c); Python's ctypes loads it and calls an export, where
# python3 is present (not with FLAGS: a sanitizer's runtime must come first in the program).
file(MAKE_DIRECTORY "${DIR}/dlopen")
run("compiling the host that loads the library" ${CC} "${SOURCE}/tests/hosts/dlopen_host.c"
    "-I${includedir}" ${flags} -pthread -ldl -o "${DIR}/dlopen/dlopen-host")
run("loading the installed library with dlopen" "${DIR}/dlopen/dlopen-host"
    "${libdir}/libKvr7dbio.so.${SOVERSION}")
string(STRIP "${output}" output)
string(REPLACE "\n" "; " output "${output}")
message("dlopen: ${LIBDIR}/libKvr7dbio.so.${SOVERSION} loaded and unloaded twice (${output})")
find_program(PYTHON3 python3)
if(PYTHON3 AND NOT flags)
  run("loading the installed library with ctypes" ${PYTHON3} "${SOURCE}/tests/hosts/ctypes_load.py"
      "${libdir}/libKvr7dbio.so.${SOVERSION}" "${VERSION}")
  string(STRIP "${output}" output)
  message("ctypes: ${output}")
endif()

# Programs built against the prefix find the library there when they run.
set(ENV{LD_LIBRARY_PATH} "${libdir}")

# ---- A C host through pkg-config ----------------------------------------------------------
find_program(PKG_CONFIG NAMES pkg-config pkgconf)
if(NOT PKG_CONFIG)
  message(FATAL_ERROR "no pkg-config: the C host through pkg-config cannot be built")
endif()
set(ENV{PKG_CONFIG_PATH} "${libdir}/pkgconfig")
run("pkg-config" ${PKG_CONFIG} --cflags --libs kvr7dbio)
string(STRIP "${output}" pc_output)
separate_arguments(pc_flags UNIX_COMMAND "${pc_output}")
file(MAKE_DIRECTORY "${DIR}/pkg-config")
run("compiling the example with pkg-config" ${CC} "${docdir}/examples/kvr7_demo.c"
    ${pc_flags} ${flags} -o "${DIR}/pkg-config/kvr7-demo")
expect_shared("${DIR}/pkg-config/kvr7-demo")
run("the example built with pkg-config" ${CMAKE_COMMAND} "-DDEMO=${DIR}/pkg-config/kvr7-demo"
    "-DDIR=${DIR}/pkg-config/run" -P "${SOURCE}/examples/check_demo.cmake")
message("pkg-config: ${pc_output}: the example built, linked to the shared library, and ran")

# The append example, a second run over the writing example's model; the lister that
# counts the model's load cases.
run("compiling the installed append example" ${CC} "${docdir}/examples/kvr7_append.c"
    ${pc_flags} ${flags} -o "${DIR}/pkg-config/kvr7-append")
expect_shared("${DIR}/pkg-config/kvr7-append")
set(loadcases "${DIR}/pkg-config/kvr7-loadcases")
run("compiling the load-case lister" ${CC} "${SOURCE}/tests/install/loadcases.c" ${pc_flags}
    ${flags} -o "${loadcases}")
run("the installed append example" ${CMAKE_COMMAND} "-DDEMO=${DIR}/pkg-config/kvr7-demo"
    "-DAPPEND=${DIR}/pkg-config/kvr7-append" "-DLOADCASES=${loadcases}"
    "-DDIR=${DIR}/pkg-config/append" -P "${SOURCE}/examples/check_append.cmake")
message("${DOCDIR}/examples: the append example added its load case to the writing example's model")

if(NOT flags)
  run("pkg-config --static" ${PKG_CONFIG} --static --cflags --libs kvr7dbio)
  string(STRIP "${output}" pc_static_output)
  separate_arguments(pc_static_flags UNIX_COMMAND "${pc_static_output}")
  run("compiling the example with pkg-config --static" ${CC} -static "${docdir}/examples/kvr7_demo.c"
      ${pc_static_flags} -o "${DIR}/pkg-config/kvr7-demo-static")
  expect_static("${DIR}/pkg-config/kvr7-demo-static")
  run("the example built with pkg-config --static" ${CMAKE_COMMAND}
      "-DDEMO=${DIR}/pkg-config/kvr7-demo-static" "-DDIR=${DIR}/pkg-config/run-static"
      -P "${SOURCE}/examples/check_demo.cmake")
  message("pkg-config --static: ${pc_static_output}: the example built with -static and ran")
endif()

# ---- The reading example and the sample model as installed ----------------------------------
run("compiling the installed reading example" ${CC} "${docdir}/examples/kvr7_read.c"
    ${pc_flags} ${flags} -o "${DIR}/pkg-config/kvr7-read")
run("the installed reading example" ${CMAKE_COMMAND} "-DREAD=${DIR}/pkg-config/kvr7-read"
    "-DSOURCE=${docdir}" "-DDIR=${DIR}/pkg-config/read" -P "${SOURCE}/examples/check_read.cmake")
message("${DOCDIR}: the reading example read the sample model as the README shows")

# ---- A CMake project through find_package ---------------------------------------------------
# find_package finds the package under the prefix in lib/cmake and lib/<multiarch>/cmake
# on every system, in lib64/cmake only where the system's own libraries are there: for
# another library directory the project is told where the package is, as the README says.
set(package_dir "")
if(NOT CMAKEDIR MATCHES "^lib/")
  set(package_dir "-DKvr7dbio_DIR=${prefix}/${CMAKEDIR}")
endif()
set(fortran_project "")
if(FC)
  set(fortran_project "-DCMAKE_Fortran_COMPILER=${FC}" "-DCMAKE_Fortran_FLAGS=${FLAGS}"
      "-DKVR_FORTRAN_HOST_SOURCE=${SOURCE}/tests/hosts/plate_host.f90")
endif()
run("configuring the CMake project" ${CMAKE_COMMAND} -S "${CMAKE_CURRENT_LIST_DIR}/consumer"
    -B "${DIR}/cmake" -G "${GENERATOR}" "-DCMAKE_C_COMPILER=${CC}" "-DCMAKE_PREFIX_PATH=${prefix}"
    ${package_dir} ${fortran_project}
    "-DCMAKE_C_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}" "-DKVR_VERSION=${VERSION}"
    "-DKVR_DEMO_SOURCE=${docdir}/examples/kvr7_demo.c")
run("building the CMake project" ${CMAKE_COMMAND} --build "${DIR}/cmake")
expect_shared("${DIR}/cmake/kvr7-demo")
expect_static("${DIR}/cmake/kvr7-demo-static")
foreach(host kvr7-demo kvr7-demo-static)
  run("${host} built with find_package" ${CMAKE_COMMAND} "-DDEMO=${DIR}/cmake/${host}"
      "-DDIR=${DIR}/cmake/run-${host}" -P "${SOURCE}/examples/check_demo.cmake")
endforeach()
message("find_package(Kvr7dbio ${VERSION}): the example built with Kvr7dbio::Kvr7dbio and "
        "with Kvr7dbio::static and ran")

# ---- A Fortran host through the module, each way the README gives --------------------------
if(FC)
  file(MAKE_DIRECTORY "${DIR}/fortran")
  set(host_source "${SOURCE}/tests/hosts/plate_host.f90")
  # Runs the PLATE host built as NAME and checks its files.
  function(run_plate host)
    get_filename_component(name "${host}" NAME)
    run("the Fortran host ${name}" ${CMAKE_COMMAND} "-DHOST=${host}"
        "-DDIR=${DIR}/fortran/run-${name}" "-DGOLDEN=${SOURCE}/tests/hosts/plate.neu"
        -P "${SOURCE}/tests/hosts/check_plate_files.cmake")
  endfunction()

  # The README's lines: the module's procedures, then the shared library, or the static
  # one with the C++ runtime.
  run("compiling the Fortran host as the README does" ${FC} "-I${prefix}/${FMODDIR}" "${host_source}"
      "-L${libdir}" -lKvr7dbio_fortran -lKvr7dbio ${flags} -o "${DIR}/fortran/plate-readme")
  expect_shared("${DIR}/fortran/plate-readme")
  run_plate("${DIR}/fortran/plate-readme")
  run("compiling the Fortran host as the README does, static library" ${FC} "-I${prefix}/${FMODDIR}"
      "${host_source}" "-L${libdir}" -lKvr7dbio_fortran "${libdir}/libKvr7dbio.a" -lstdc++ ${flags}
      -o "${DIR}/fortran/plate-readme-static")
  expect_static("${DIR}/fortran/plate-readme-static")
  run_plate("${DIR}/fortran/plate-readme-static")

  # pkg-config kvr7dbio-fortran: shared, and wholly static.
  run("pkg-config kvr7dbio-fortran" ${PKG_CONFIG} --cflags --libs kvr7dbio-fortran)
  string(STRIP "${output}" pcf_output)
  if(NOT pcf_output MATCHES "-lKvr7dbio_fortran .*-lKvr7dbio( |$)")
    message(FATAL_ERROR "pkg-config kvr7dbio-fortran does not give the module's procedures "
                        "before the library: ${pcf_output}")
  endif()
  separate_arguments(pcf_flags UNIX_COMMAND "${pcf_output}")
  run("compiling the Fortran host with pkg-config" ${FC} "${host_source}" ${pcf_flags} ${flags}
      -o "${DIR}/fortran/plate-pkg-config")
  expect_shared("${DIR}/fortran/plate-pkg-config")
  run_plate("${DIR}/fortran/plate-pkg-config")
  message("pkg-config kvr7dbio-fortran: ${pcf_output}: the Fortran host built and ran")
  # The static library in a program otherwise linked to shared ones (a wholly static
  # Fortran program is not a route: the static Fortran runtime takes the C library's
  # threads as absent and fails at its first I/O).
  run("compiling the Fortran host with pkg-config, static library" ${FC} "${host_source}"
      -Wl,-Bstatic ${pcf_flags} -Wl,-Bdynamic -lstdc++ ${flags} -o "${DIR}/fortran/plate-pkg-config-static")
  expect_static("${DIR}/fortran/plate-pkg-config-static")
  run_plate("${DIR}/fortran/plate-pkg-config-static")
  message("pkg-config kvr7dbio-fortran between -Wl,-Bstatic and -Wl,-Bdynamic: the Fortran "
          "host built with the static library and ran")

  # find_package: Kvr7dbio::fortran and Kvr7dbio::fortran_static (built above).
  expect_shared("${DIR}/cmake/plate-host")
  expect_static("${DIR}/cmake/plate-host-static")
  run_plate("${DIR}/cmake/plate-host")
  run_plate("${DIR}/cmake/plate-host-static")
  message("use kvr7dbio: the Fortran host built and ran by the README's lines, pkg-config "
          "and find_package, with either library")

  # The Fortran examples as installed: the writing example built by the README's gfortran
  # line, the reading example through pkg-config (the CMake route is the PLATE host's
  # above), and each run.
  file(MAKE_DIRECTORY "${DIR}/fortran/examples")
  set(demo "${DIR}/fortran/examples/kvr7-demo-fortran")
  run("compiling the installed kvr7_demo.f90 as the README does" ${FC} "-I${prefix}/${FMODDIR}"
      "${docdir}/examples/kvr7_demo.f90" "-L${libdir}" -lKvr7dbio_fortran -lKvr7dbio ${flags}
      -o "${demo}")
  expect_shared("${demo}")
  run("the installed kvr7_demo.f90" ${CMAKE_COMMAND} "-DDEMO=${demo}"
      "-DDIR=${DIR}/fortran/examples/demo" -P "${SOURCE}/examples/check_demo_fortran.cmake")
  set(appender "${DIR}/fortran/examples/kvr7-append-fortran")
  run("compiling the installed kvr7_append.f90 as the README does" ${FC} "-I${prefix}/${FMODDIR}"
      "${docdir}/examples/kvr7_append.f90" "-L${libdir}" -lKvr7dbio_fortran -lKvr7dbio ${flags}
      -o "${appender}")
  expect_shared("${appender}")
  run("the installed kvr7_append.f90" ${CMAKE_COMMAND} "-DDEMO=${demo}" "-DAPPEND=${appender}"
      -DFORTRAN=ON "-DLOADCASES=${loadcases}" "-DDIR=${DIR}/fortran/examples/append"
      -P "${SOURCE}/examples/check_append.cmake")
  set(reader "${DIR}/fortran/examples/kvr7-read-fortran")
  run("compiling the installed kvr7_read.f90 with pkg-config" ${FC} "${docdir}/examples/kvr7_read.f90"
      ${pcf_flags} ${flags} -o "${reader}")
  expect_shared("${reader}")
  run("the installed kvr7_read.f90" ${CMAKE_COMMAND} "-DREAD=${reader}" "-DSOURCE=${docdir}"
      "-DDIR=${DIR}/fortran/examples/read" -P "${SOURCE}/examples/check_read.cmake")
  message("${DOCDIR}/examples: the Fortran writing example built by the README's line wrote "
          "its two load cases and the append example a third; the Fortran reading example "
          "built through pkg-config read the "
          "sample model as the README shows")
endif()

# ---- pkg-config of an install to /usr ---------------------------------------------------
# Staged under DESTDIR, as a distribution's package is made, and read through the staged
# tree as pkg-config reads a sysroot: the files name the prefix /usr itself, so that the
# paths printed are plain (or left out as the system's own), never a way through "..".
set(stage "${DIR}/stage")
file(REMOVE_RECURSE "${stage}")
set(ENV{DESTDIR} "${stage}")
run("install to /usr under DESTDIR" ${CMAKE_COMMAND} --install "${BUILD}" --prefix /usr)
unset(ENV{DESTDIR})
set(pc_dir "${stage}/usr/${LIBDIR}/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_LIBDIR} "${pc_dir}")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${stage}")
set(packages kvr7dbio)
if(FC)
  list(APPEND packages kvr7dbio-fortran)
endif()
# Each file read through the staged tree (PKG_CONFIG_SYSROOT_DIR: every -I and -L a
# directory there) and as the installed system will read it (every -I and -L under /usr,
# or left out as the system's own).
foreach(package ${packages})
  file(STRINGS "${pc_dir}/${package}.pc" prefix_line REGEX "^prefix=")
  if(NOT prefix_line STREQUAL "prefix=/usr")
    message(FATAL_ERROR "${package}.pc installed to /usr says \"${prefix_line}\", not prefix=/usr")
  endif()
  foreach(root "${stage}" "")
    set(ENV{PKG_CONFIG_SYSROOT_DIR} "${root}")
    run("pkg-config ${package} of the /usr install" ${PKG_CONFIG} --cflags --libs ${package})
    string(STRIP "${output}" staged_output)
    if(staged_output MATCHES "\\.\\.")
      message(FATAL_ERROR "pkg-config ${package} of the /usr install prints a way through \"..\": "
                          "${staged_output}")
    endif()
    if(NOT staged_output MATCHES "(^| )-lKvr7dbio( |$)")
      message(FATAL_ERROR "pkg-config ${package} of the /usr install does not link the library: "
                          "${staged_output}")
    endif()
    separate_arguments(staged_flags UNIX_COMMAND "${staged_output}")
    foreach(flag ${staged_flags})
      if(flag MATCHES "^-[IL](.*)$")
        set(path "${CMAKE_MATCH_1}")
        string(FIND "${path}" "${root}/usr/" at)
        if(NOT at EQUAL 0 OR (root AND NOT IS_DIRECTORY "${path}"))
          message(FATAL_ERROR "pkg-config ${package} of the /usr install prints ${flag}, no "
                              "directory of ${root}/usr: ${staged_output}")
        endif()
      endif()
    endforeach()
    message("pkg-config ${package} of an install to /usr (DESTDIR; PKG_CONFIG_SYSROOT_DIR "
            "\"${root}\"): ${staged_output}")
  endforeach()
endforeach()
unset(ENV{PKG_CONFIG_LIBDIR})
unset(ENV{PKG_CONFIG_SYSROOT_DIR})
