# SPDX-License-Identifier: MIT
# Part of the install (install.cmake): the pkg-config files KVR_PC_FILES, configured with a
# prefix found from the file's own place, installed to KVR_PC_DESTINATION under the
# prefix of the install (CMAKE_INSTALL_PREFIX here is the one "cmake --install --prefix"
# gives, DESTDIR aside). To /usr or /usr/local the files name that prefix itself, so that
# pkg-config prints plain system paths, which it knows as the system's own; anywhere else
# they keep the prefix found from their place, and the tree can be moved. The files are
# written in KVR_PC_WORK, then installed from there.
string(REGEX REPLACE "(.)/+$" "\\1" kvr_pc_prefix "${CMAKE_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${KVR_PC_WORK}")
set(kvr_pc_installed "")
foreach(kvr_pc ${KVR_PC_FILES})
  file(READ "${kvr_pc}" kvr_pc_text)
  if(kvr_pc_prefix STREQUAL "/usr" OR kvr_pc_prefix STREQUAL "/usr/local")
    string(REGEX REPLACE "\nprefix=[^\n]*" "\nprefix=${kvr_pc_prefix}" kvr_pc_text "${kvr_pc_text}")
  endif()
  get_filename_component(kvr_pc_name "${kvr_pc}" NAME)
  file(WRITE "${KVR_PC_WORK}/${kvr_pc_name}" "${kvr_pc_text}")
  list(APPEND kvr_pc_installed "${KVR_PC_WORK}/${kvr_pc_name}")
endforeach()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${KVR_PC_DESTINATION}" TYPE FILE
     FILES ${kvr_pc_installed})
