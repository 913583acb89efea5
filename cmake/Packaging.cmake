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

install(FILES ${TOLVANE_INSTALL_ASSETS}/bank.dat DESTINATION ${TOLVANE_DATA_DIR})
if(TARGET tolvane_demo)
  install(FILES ${PROJECT_BINARY_DIR}/assets/install/demo.zip DESTINATION ${TOLVANE_DATA_DIR})
endif()

if(TARGET tolvane)
  install(PROGRAMS ${TOLVANE_INSTALL_ASSETS}/tolvane-desktop DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${TOLVANE_INSTALL_ASSETS}/tolvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  file(GLOB tolvane_icons ${PROJECT_SOURCE_DIR}/assets/picture/*.png)
  list(GET tolvane_icons 0 tolvane_icon)
  if(tolvane_icon)
    install(FILES ${tolvane_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps
            RENAME tolvane.png)
  endif()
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
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)

if(TARGET test_ui_demo AND TARGET tolvane_demo)
  add_dependencies(test_ui_demo tolvane_demo)
endif()
