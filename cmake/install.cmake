# What `cmake --install` puts in place and what `cpack -G DEB` packs: the
# program, its man page and its bash completion.
include(GNUInstallDirs)

install(TARGETS mrv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The man page carries the project's release number in its title line.
configure_file(${PROJECT_SOURCE_DIR}/docs/mrv.1.in ${PROJECT_BINARY_DIR}/mrv.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/mrv.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# bash-completion loads completions/NAME on the first completion of NAME.
install(FILES ${PROJECT_SOURCE_DIR}/tools/bash-completion/mrv
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

set(CPACK_PACKAGE_NAME morval)
set(CPACK_PACKAGE_VENDOR "MORVAL Group")
set(CPACK_PACKAGE_CONTACT "MORVAL Group")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DOS-style disk file search utility for text terminals (mrv)")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "mrv searches directory trees for files by DOS wildcards on 8.3 names and lists them on an "
       "80x25 colour text screen, where they can be erased, renamed, copied and viewed, or as "
       "fixed-column lines in the report file MORVAL.OUT.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The library dependencies (libc, libstdc++, libtinfo) as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
