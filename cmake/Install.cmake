# cmake --install, in five components, each one Debian package
# (cmake/Packaging.cmake):
#   Runtime      the core's shared library, where the core is built shared
#                (none while it is static)
#   QtRuntime    the Qt widget's shared library, libvitrel-qt
#   GtkRuntime   the GTK button's shared library, libvitrel-gtk, and its
#                typelib
#   Development  the static libraries, the public headers, the CMake package
#                (find_package(Vitrel)), the pkg-config files and the GIR
#   Tools        vitrel and vitrel-demo, the man page and the bash completion
#   Designer     the Qt Designer plugin
# The demo and the plugin load libvitrel-qt, so each needs QtRuntime beside it.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VITREL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Vitrel)
set(VITREL_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The public headers (cmake/PublicHeaders.cmake), the only ones installed.
# A header that leaves that list is no longer part of the package.
set(vitrel_installed_headers ${VITREL_PUBLIC_HEADERS})
if(TARGET vitrel_qt)
  list(APPEND vitrel_installed_headers ${VITREL_PUBLIC_QT_HEADERS})
endif()
if(TARGET vitrel_gtk)
  list(APPEND vitrel_installed_headers ${VITREL_PUBLIC_GTK_HEADERS})
endif()
foreach(header ${vitrel_installed_headers})
  get_filename_component(dir "${header}" DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${dir} COMPONENT Development)
endforeach()

# The exported targets. Their headers are C++17 (the sources are compiled as
# C++20), so a consumer keeps its compiler's standard if that is 17 or later.
set(VITREL_CORE_TARGETS vitrel_base vitrel_render vitrel_interaction vitrel_control vitrel_document vitrel_headless)
set_target_properties(vitrel_control PROPERTIES EXPORT_NAME vitrel)
set_target_properties(vitrel_base PROPERTIES EXPORT_NAME base)
set_target_properties(vitrel_render PROPERTIES EXPORT_NAME render)
set_target_properties(vitrel_interaction PROPERTIES EXPORT_NAME interaction)
set_target_properties(vitrel_document PROPERTIES EXPORT_NAME document)
set_target_properties(vitrel_headless PROPERTIES EXPORT_NAME headless)
foreach(target ${VITREL_CORE_TARGETS})
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} PUBLIC cxx_std_17)
endforeach()

install(TARGETS ${VITREL_CORE_TARGETS} EXPORT VitrelTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
install(EXPORT VitrelTargets NAMESPACE Vitrel:: DESTINATION ${VITREL_CMAKE_DIR} COMPONENT Development)

# The file of libvitrel-qt that programs load, which the QtRuntime component
# brings: without it the package offers no Vitrel::qt.
set(VITREL_QT_RUNTIME_FILE
    "${CMAKE_INSTALL_LIBDIR}/${CMAKE_SHARED_LIBRARY_PREFIX}vitrel-qt${CMAKE_SHARED_LIBRARY_SUFFIX}.${PROJECT_VERSION_MAJOR}")
set(VITREL_GTK_RUNTIME_FILE
    "${CMAKE_INSTALL_LIBDIR}/${CMAKE_SHARED_LIBRARY_PREFIX}vitrel-gtk${CMAKE_SHARED_LIBRARY_SUFFIX}.${PROJECT_VERSION_MAJOR}")
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VitrelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/VitrelConfig.cmake INSTALL_DESTINATION ${VITREL_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VitrelConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VitrelConfig.cmake ${PROJECT_BINARY_DIR}/VitrelConfigVersion.cmake
        DESTINATION ${VITREL_CMAKE_DIR} COMPONENT Development)

# pkg-config files that find their prefix from where they lie, so that a
# moved install still works.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(VITREL_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH vitrel_pc_to_prefix "/prefix/${VITREL_PKGCONFIG_DIR}" "/prefix")
  set(VITREL_PC_PREFIX "\${pcfiledir}/${vitrel_pc_to_prefix}")
endif()
set(VITREL_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
set(VITREL_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
foreach(dir LIBDIR INCLUDEDIR)
  if(NOT IS_ABSOLUTE "${VITREL_PC_${dir}}")
    set(VITREL_PC_${dir} "\${prefix}/${VITREL_PC_${dir}}")
  endif()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/vitrel.pc.in ${PROJECT_BINARY_DIR}/vitrel.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vitrel.pc DESTINATION ${VITREL_PKGCONFIG_DIR} COMPONENT Development)

if(TARGET vitrel)
  install(TARGETS vitrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Tools)
  if(TARGET vitrel-man)
    install(FILES ${VITREL_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Tools)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/app/vitrel.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME vitrel COMPONENT Tools)
endif()

if(TARGET vitrel_qt)
  set_target_properties(vitrel_qt PROPERTIES EXPORT_NAME qt)
  target_include_directories(vitrel_qt INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(vitrel_qt PUBLIC cxx_std_17)
  install(TARGETS vitrel_qt EXPORT VitrelQtTargets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT QtRuntime NAMELINK_COMPONENT Development)
  install(EXPORT VitrelQtTargets NAMESPACE Vitrel:: DESTINATION ${VITREL_CMAKE_DIR} COMPONENT Development)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/vitrel-qt.pc.in ${PROJECT_BINARY_DIR}/vitrel-qt.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/vitrel-qt.pc DESTINATION ${VITREL_PKGCONFIG_DIR} COMPONENT Development)
endif()
if(TARGET vitrel_gtk)
  set_target_properties(vitrel_gtk PROPERTIES EXPORT_NAME gtk)
  target_include_directories(vitrel_gtk INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  install(TARGETS vitrel_gtk EXPORT VitrelGtkTargets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT GtkRuntime NAMELINK_COMPONENT Development)
  install(EXPORT VitrelGtkTargets NAMESPACE Vitrel:: DESTINATION ${VITREL_CMAKE_DIR} COMPONENT Development)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/vitrel-gtk.pc.in ${PROJECT_BINARY_DIR}/vitrel-gtk.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/vitrel-gtk.pc DESTINATION ${VITREL_PKGCONFIG_DIR} COMPONENT Development)
  if(TARGET vitrel_gir)
    # Where GObject introspection looks: the GIR with the development
    # files, the typelib beside the library it loads.
    install(FILES ${VITREL_GIR_DIR}/Vitrel-1.0.gir DESTINATION ${CMAKE_INSTALL_DATADIR}/gir-1.0 COMPONENT Development)
    install(FILES ${VITREL_GIR_DIR}/Vitrel-1.0.typelib DESTINATION ${CMAKE_INSTALL_LIBDIR}/girepository-1.0
            COMPONENT GtkRuntime)
  endif()
endif()
if(TARGET vitrel-demo)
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
