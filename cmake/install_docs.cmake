# Run at install time (by `cmake --install` and by cpack), when the prefix
# the files go to is known: configures the man page, whose FILES section
# names the completion under that prefix, and the Debian changelog, and
# installs both compressed with `gzip -9n` (no name, no time stamp: the same
# bytes every time).  Needs MRV_SOURCE_DIR, MRV_BINARY_DIR, PROJECT_VERSION,
# MRV_RELEASE_DATE, MRV_RELEASE_STAMP, MRV_PACKAGE_VERSION, MRV_MAINTAINER,
# MRV_MANDIR, MRV_DATADIR and MRV_DOCDIR (relative to the prefix) set before.

# A relative directory under the prefix this install uses, or an absolute one.
function(mrv_full_dir out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

# The install's scratch directory, removed again at the end (an install as
# root leaves nothing in the build tree that a later one could not replace).
set(MRV_STAGING "${MRV_BINARY_DIR}/install-docs")

# Configures TEMPLATE into the scratch directory, compresses it and installs
# it as NAME.gz in DESTINATION.
function(mrv_install_gzipped template name destination)
  set(staged "${MRV_STAGING}/${name}")
  configure_file("${template}" "${staged}" @ONLY)
  execute_process(COMMAND gzip -9n -f "${staged}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip -9n ${staged} failed")
  endif()
  file(INSTALL "${staged}.gz" DESTINATION "${destination}")
endfunction()

mrv_full_dir(MRV_COMPLETION_DIR "${MRV_DATADIR}/bash-completion/completions")
string(REPLACE "-" "\\-" MRV_COMPLETION_DIR "${MRV_COMPLETION_DIR}")  # roff's dash
mrv_full_dir(mandir "${MRV_MANDIR}/man1")
mrv_full_dir(docdir "${MRV_DOCDIR}")
mrv_install_gzipped("${MRV_SOURCE_DIR}/docs/mrv.1.in" mrv.1 "${mandir}")
mrv_install_gzipped("${MRV_SOURCE_DIR}/packaging/changelog.Debian.in" changelog.Debian "${docdir}")
file(REMOVE_RECURSE "${MRV_STAGING}")
