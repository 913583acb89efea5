# tolvane_shared_object_name(VAR LIBRARY_FILE): the soname recorded in a
# shared library, the name it is opened by at run time.
function(tolvane_shared_object_name var file)
  execute_process(COMMAND objdump -p ${file} OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "SONAME +([^\n ]+)" found "${headers}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "no soname in ${file}")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# tolvane_package_of(VAR LIBRARY_FILE SONAME): the Debian package that holds
# the library under its soname (libzip.so.4 is in libzip4, libcrypto.so.3 in
# libssl3), asked of dpkg; without dpkg, the usual naming of such packages.
function(tolvane_package_of var file soname)
  get_filename_component(dir ${file} DIRECTORY)
  get_filename_component(real ${dir}/${soname} REALPATH)
  # With /lib merged into /usr/lib, dpkg knows the file under one of the two.
  string(REGEX REPLACE "^/usr/lib/" "/lib/" merged ${dir}/${soname})
  foreach(path ${dir}/${soname} ${merged} ${real})
    execute_process(COMMAND dpkg-query -S ${path} OUTPUT_VARIABLE owner ERROR_QUIET RESULT_VARIABLE failed)
    if(NOT failed AND owner MATCHES "^([^:, ]+)")
      set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  string(REGEX REPLACE "^(.*[0-9])\\.so\\.([0-9]+)$" "\\1-\\2" package "${soname}")
  string(REGEX REPLACE "^(.*[^0-9])\\.so\\.([0-9]+)$" "\\1\\2" package "${package}")
  set(${var} ${package} PARENT_SCOPE)
endfunction()
