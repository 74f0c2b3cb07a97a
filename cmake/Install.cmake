# cmake --install: the libraries, their headers and a CMake package
# (component Libraries), the tools (Tools) and the Designer plugin
# (Designer), so that find_package(Vitrel) gives Vitrel::vitrel, and
# Vitrel::qt where Qt was found.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VITREL_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/vitrel)
set(VITREL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Vitrel)

set_target_properties(vitrel_control PROPERTIES EXPORT_NAME vitrel)
set_target_properties(vitrel_base PROPERTIES EXPORT_NAME base)
set_target_properties(vitrel_render PROPERTIES EXPORT_NAME render)
set_target_properties(vitrel_interaction PROPERTIES EXPORT_NAME interaction)
set_target_properties(vitrel_document PROPERTIES EXPORT_NAME document)
set_target_properties(vitrel_headless PROPERTIES EXPORT_NAME headless)
foreach(target vitrel_base vitrel_render vitrel_interaction vitrel_control vitrel_document vitrel_headless)
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endforeach()

install(TARGETS vitrel_base vitrel_render vitrel_interaction vitrel_control vitrel_document vitrel_headless
        EXPORT VitrelTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Libraries)
install(EXPORT VitrelTargets NAMESPACE Vitrel:: DESTINATION ${VITREL_CMAKE_DIR} COMPONENT Libraries)
foreach(dir base render interaction control document host/headless)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/vitrel/${dir}/ DESTINATION ${VITREL_INCLUDE_DIR}/${dir}
          COMPONENT Libraries FILES_MATCHING PATTERN "*.h")
endforeach()

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VitrelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/VitrelConfig.cmake INSTALL_DESTINATION ${VITREL_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VitrelConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VitrelConfig.cmake ${PROJECT_BINARY_DIR}/VitrelConfigVersion.cmake
        DESTINATION ${VITREL_CMAKE_DIR} COMPONENT Libraries)

install(TARGETS vitrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Tools)

if(TARGET vitrel_qt)
  set_target_properties(vitrel_qt PROPERTIES EXPORT_NAME qt)
  target_include_directories(vitrel_qt INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  install(TARGETS vitrel_qt EXPORT VitrelQtTargets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Libraries)
  install(EXPORT VitrelQtTargets NAMESPACE Vitrel:: DESTINATION ${VITREL_CMAKE_DIR} COMPONENT Libraries)
  install(FILES ${PROJECT_SOURCE_DIR}/vitrel/host/qt/vitrel_widget.h DESTINATION ${VITREL_INCLUDE_DIR}/host/qt
          COMPONENT Libraries)
  set_target_properties(vitrel-demo PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  install(TARGETS vitrel-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Tools)
endif()

if(TARGET vitrel_designer)
  # Inside the prefix, so that an install writes nowhere else: Qt's own
  # plugin folder when the prefix is Qt's, <libdir>/qt6/plugins/designer
  # otherwise (QT_PLUGIN_PATH=<prefix>/<libdir>/qt6/plugins finds it there).
  if(CMAKE_INSTALL_PREFIX STREQUAL QT6_INSTALL_PREFIX)
    set(vitrel_default_plugin_dir "${QT6_INSTALL_PLUGINS}/designer")
  else()
    set(vitrel_default_plugin_dir "${CMAKE_INSTALL_LIBDIR}/qt6/plugins/designer")
  endif()
  set(VITREL_DESIGNER_PLUGIN_DIR "${vitrel_default_plugin_dir}"
      CACHE STRING "Where cmake --install puts the Qt Designer plugin, relative to the prefix")
  if(VITREL_DESIGNER_PLUGIN_DIR STREQUAL "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/designer")
    # the absolute folder older build trees cached
    set_property(CACHE VITREL_DESIGNER_PLUGIN_DIR PROPERTY VALUE "${vitrel_default_plugin_dir}")
  endif()
  if(IS_ABSOLUTE "${VITREL_DESIGNER_PLUGIN_DIR}")
    message(FATAL_ERROR "VITREL_DESIGNER_PLUGIN_DIR must be relative to the install prefix: ${VITREL_DESIGNER_PLUGIN_DIR}")
  endif()
  # The plugin finds libvitrel-qt relative to itself, wherever the prefix
  # is moved to.
  file(RELATIVE_PATH vitrel_plugin_to_lib "/prefix/${VITREL_DESIGNER_PLUGIN_DIR}" "/prefix/${CMAKE_INSTALL_LIBDIR}")
  set_target_properties(vitrel_designer PROPERTIES INSTALL_RPATH "$ORIGIN/${vitrel_plugin_to_lib}")
  install(TARGETS vitrel_designer LIBRARY DESTINATION ${VITREL_DESIGNER_PLUGIN_DIR} COMPONENT Designer)
endif()
