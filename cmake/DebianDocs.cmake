# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged files of each Debian
# package: the copyright file and the changelog Debian asks every package
# for, in /usr/share/doc/PACKAGE/, and manual pages compressed as Debian
# keeps them. An ordinary cmake --install does not run it, so an install
# holds only the project's own files.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
file(READ "${CPACK_VITREL_SOURCE_DIR}/LICENSE" licence)
string(CONCAT copyright
  "Vitrel\n\n"
  "Copyright (c) 2026 The Vitrel developers\n\n"
  "Vitrel is licensed under the MIT (Expat) licence:\n\n"
  "${licence}")
string(CONCAT changelog
  "vitrel (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
  "  * Vitrel ${CPACK_PACKAGE_VERSION}; each version's changes are in the project's CHANGELOG.md.\n\n"
  " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${CPACK_VITREL_CHANGELOG_DATE}\n")
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER "${component}" upper)
  set(package "${CPACK_DEBIAN_${upper}_PACKAGE_NAME}")
  set(root "${CPACK_TEMPORARY_DIRECTORY}/${component}")
  if(NOT package OR NOT IS_DIRECTORY "${root}")
    continue()
  endif()
  set(doc "${root}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${package}")
  file(MAKE_DIRECTORY "${doc}")
  file(WRITE "${doc}/copyright" "${copyright}")
  file(WRITE "${doc}/changelog" "${changelog}")
  file(GLOB_RECURSE pages "${root}${CPACK_PACKAGING_INSTALL_PREFIX}/share/man/*.[1-9]")
  # Debian's rule: compressed as far as gzip goes, with no name or time in it.
  foreach(file "${doc}/changelog" ${pages})
    execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gzip failed on ${file}")
    endif()
  endforeach()
endforeach()
