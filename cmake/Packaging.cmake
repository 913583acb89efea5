# Installation and the Debian package: the two programs, the files the desktop
# program expects in its working directory (bank.dat, demo.zip), a launcher
# that gives it such a directory per user, the menu entry and the icon.
add_subdirectory(${PROJECT_SOURCE_DIR}/assets/install ${PROJECT_BINARY_DIR}/assets/install)

set(TOLVANE_INSTALL_ASSETS ${PROJECT_SOURCE_DIR}/assets/install)
set(TOLVANE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tolvane)

foreach(program tolvane tolvane-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The compilers' names in .comment are of no use in a package (Debian's own
# strip step drops them too): the programs and the private parts under
# libexec alike.
if(CMAKE_OBJCOPY)
  set(tolvane_stripped)
  foreach(program tolvane tolvane-cli)
    if(TARGET ${program})
      list(APPEND tolvane_stripped ${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${program}>)
    endif()
  endforeach()
  foreach(part tolvane-form-pdf tolvane_print_preview)
    if(TARGET ${part})
      list(APPEND tolvane_stripped ${CMAKE_INSTALL_LIBEXECDIR}/tolvane/$<TARGET_FILE_NAME:${part}>)
    endif()
  endforeach()
  foreach(file IN LISTS tolvane_stripped)
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\" COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
endif()

install(FILES ${TOLVANE_INSTALL_ASSETS}/bank.dat DESTINATION ${TOLVANE_DATA_DIR})
if(TARGET tolvane_demo)
  install(FILES ${PROJECT_BINARY_DIR}/assets/install/demo.zip DESTINATION ${TOLVANE_DATA_DIR})
endif()

if(TARGET tolvane)
  install(PROGRAMS ${TOLVANE_INSTALL_ASSETS}/tolvane-desktop DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${TOLVANE_INSTALL_ASSETS}/tolvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # Each icon under the size it really has.
  install(FILES ${PROJECT_SOURCE_DIR}/assets/picture/icon.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME tolvane.png)
  foreach(size 16 24 32 48 64 128)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/picture/icon-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tolvane.png)
  endforeach()
endif()

# Debian's documentation: the copyright file as it is, the changelog and the
# manual pages compressed the way Debian keeps them (gzip -9n: no name, no
# time stamp, so rebuilds give the same bytes).
set(TOLVANE_DOC ${TOLVANE_INSTALL_ASSETS}/doc)
install(FILES ${TOLVANE_DOC}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tolvane)
find_program(TOLVANE_GZIP gzip)
if(TOLVANE_GZIP)
  set(tolvane_compressed)
  foreach(doc changelog tolvane.1 tolvane-cli.1)
    set(out ${PROJECT_BINARY_DIR}/doc/${doc}.gz)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
      COMMAND ${TOLVANE_GZIP} -9n -c ${TOLVANE_DOC}/${doc} > ${out}
      DEPENDS ${TOLVANE_DOC}/${doc} VERBATIM)
    list(APPEND tolvane_compressed ${out})
  endforeach()
  add_custom_target(tolvane_docs ALL DEPENDS ${tolvane_compressed})
  install(FILES ${PROJECT_BINARY_DIR}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tolvane)
  install(FILES ${PROJECT_BINARY_DIR}/doc/tolvane.1.gz ${PROJECT_BINARY_DIR}/doc/tolvane-cli.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # The launcher shares the program's page.
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/doc)
  file(CREATE_LINK tolvane.1.gz ${PROJECT_BINARY_DIR}/doc/tolvane-desktop.1.gz SYMBOLIC)
  install(FILES ${PROJECT_BINARY_DIR}/doc/tolvane-desktop.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tolvane developers <tolvane@example.com>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tolvane developers <tolvane@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Payroll file checking and encryption for the bank's payroll service")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Checks a payroll source (separated text or a workbook), lists every\nproblem by line, writes the encrypted payroll file with its verification\ncode and a counter application form, and verifies such files later.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Library dependencies come from the binaries themselves; the CJK font is
# what makes the screens readable.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface font and Qt's own Chinese texts are part of how the screens look.
# The libraries opened at run time (src/base/ondemand) are not seen
# in the binaries: their packages are named here.
get_property(tolvane_on_demand_packages GLOBAL PROPERTY TOLVANE_ON_DEMAND_PACKAGES)
list(JOIN tolvane_on_demand_packages ", " tolvane_on_demand_depends)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-noto-cjk, qt6-translations-l10n, ${tolvane_on_demand_depends}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)

if(TARGET test_ui_demo AND TARGET tolvane_demo)
  add_dependencies(test_ui_demo tolvane_demo)
endif()
