# What `cmake --install` puts in place and what `cpack -G DEB` packs: the
# program, its man page, its bash completion, and the copyright file and
# changelog a Debian package carries.
include(GNUInstallDirs)

# The day of this release, as seconds since 1970 (UTC): the man page's date
# and the changelog's.  Set it anew with the version in project().
set(MRV_RELEASE_EPOCH 1798848000)  # 2027-01-02
set(MRV_MAINTAINER "MORVAL team <morval@example.org>")
# The package's revision: the Debian packaging of this release, first made.
set(MRV_PACKAGE_RELEASE 1)

set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${MRV_RELEASE_EPOCH})
string(TIMESTAMP MRV_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP MRV_RELEASE_STAMP "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
set(MRV_PACKAGE_VERSION ${PROJECT_VERSION}-${MRV_PACKAGE_RELEASE})
set(MRV_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/morval)

install(TARGETS mrv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The man page as this build's tests read it (the completion under the
# configured prefix); the installed one is configured again at install time
# for the prefix the install really uses (cpack packs for /usr).
string(REPLACE "-" "\\-" MRV_COMPLETION_DIR "${CMAKE_INSTALL_FULL_DATADIR}/bash-completion/completions")
configure_file(${PROJECT_SOURCE_DIR}/docs/mrv.1.in ${PROJECT_BINARY_DIR}/mrv.1 @ONLY)
install(CODE "
  set(MRV_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
  set(MRV_BINARY_DIR \"${PROJECT_BINARY_DIR}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(MRV_RELEASE_DATE \"${MRV_RELEASE_DATE}\")
  set(MRV_RELEASE_STAMP \"${MRV_RELEASE_STAMP}\")
  set(MRV_PACKAGE_VERSION \"${MRV_PACKAGE_VERSION}\")
  set(MRV_MAINTAINER \"${MRV_MAINTAINER}\")
  set(MRV_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
  set(MRV_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(MRV_DOCDIR \"${MRV_DOCDIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/install_docs.cmake\")
")
# bash-completion loads completions/NAME on the first completion of NAME.
install(FILES ${PROJECT_SOURCE_DIR}/tools/bash-completion/mrv
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${MRV_DOCDIR})

set(CPACK_PACKAGE_NAME morval)
set(CPACK_PACKAGE_VENDOR "MORVAL team")
set(CPACK_PACKAGE_CONTACT "${MRV_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MRV_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DOS-style disk file search utility for text terminals (mrv)")
# Lines of at most 80 columns: the package tools show them as written.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "mrv searches directory trees for files by DOS wildcards on 8.3 names and\n"
       "lists them on an 80x25 colour text screen, where they can be erased,\n"
       "renamed, copied and viewed, or as fixed-column lines in the report file\n"
       "MORVAL.OUT, or as host paths for other tools.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${MRV_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The library dependencies (libc, libstdc++, libtinfo) as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
