# The API reference, `cmake --build build --target docs`, when Doxygen is
# found: HTML in build/docs/html from the installed public headers. Doxygen
# warns of every undocumented entry point; a warning in one of the headers
# listed here, whose every entry point is documented, fails the build, and
# the others' warnings are counted. A header joins the list once its last
# warning is gone.
set(VITREL_DOCUMENTED_HEADERS
  vitrel/base/enums.h
  vitrel/base/export.h
  vitrel/base/files.h
  vitrel/base/status.h
  vitrel/base/text.h
  vitrel/control/host.h
  vitrel/control/property_bag.h
  vitrel/control/property_list.h
  vitrel/control/vitrel_button.h
  vitrel/document/form_document.h
  vitrel/host/headless/headless_host.h
  vitrel/host/gtk/vitrel_gtk_button.h
  vitrel/host/qt/vitrel_widget.h
  vitrel/host/quick/vitrel_quick_button.h
  vitrel/render/colour.h
  vitrel/render/font.h
  vitrel/render/image.h
  vitrel/render/image_io.h
  vitrel/render/picture.h
  vitrel/render/surface_probe.h)

find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
  message(STATUS "Doxygen not found: no docs target")
  return()
endif()
# Every header the install holds (cmake/Install.cmake, included before this
# file), so the reference covers the hosts this build has.
set(vitrel_docs_headers ${vitrel_installed_headers})
set(VITREL_DOCS_DIR ${PROJECT_BINARY_DIR}/docs)
set(VITREL_DOCS_INPUT "")
foreach(header ${vitrel_docs_headers})
  string(APPEND VITREL_DOCS_INPUT " \"${PROJECT_SOURCE_DIR}/${header}\"")
endforeach()
string(APPEND VITREL_DOCS_INPUT " \"${PROJECT_SOURCE_DIR}/docs/api.md\"")
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${VITREL_DOCS_DIR}/Doxyfile @ONLY)
list(JOIN VITREL_DOCUMENTED_HEADERS "," vitrel_documented)
add_custom_target(docs
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VITREL_DOCS_DIR}/html
  COMMAND Doxygen::doxygen ${VITREL_DOCS_DIR}/Doxyfile
  COMMAND ${CMAKE_COMMAND} -DLOG=${VITREL_DOCS_DIR}/warnings.log -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DDOCUMENTED=${vitrel_documented} -P ${PROJECT_SOURCE_DIR}/cmake/DocsCheck.cmake
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "API reference: ${VITREL_DOCS_DIR}/html/index.html"
  VERBATIM)
