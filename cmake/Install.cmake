# cmake --install, in five components, each one Debian package
# (cmake/Packaging.cmake):
#   Runtime      the core's shared library, libvitrel.so.MAJOR, where the
#                core is built shared (VITREL_SHARED; nothing while static)
#   QtRuntime    the Qt widget's shared library, libvitrel-qt
#   GtkRuntime   the GTK button's shared library, libvitrel-gtk, and its
#                typelib
#   Development  the static libraries (or the shared core's link), the public
#                headers, the CMake package
#                (find_package(Vitrel)) the pkg-config files and the GIR
#   Tools        vitrel and vitrel-demo, the man page and the bash completion
#   Designer     the Qt Designer plugin
#   Quick        the QML module Vitrel: libvitrel-quick and, in
#                <libdir>/qt6/qml/Vitrel, its plugin, qmldir, type
#                description and Design Studio metainfo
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
if(TARGET vitrel_quick)
  list(APPEND vitrel_installed_headers ${VITREL_PUBLIC_QUICK_HEADERS})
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
# Static, each layer is its archive; shared, Vitrel::vitrel is the one
# library and the other names stand for it, so that a consumer's CMake
# file is the same either way.
if(VITREL_SHARED)
  set(VITREL_CORE_TARGETS vitrel_shared)
  set_target_properties(vitrel_shared PROPERTIES EXPORT_NAME vitrel)
  foreach(name base render interaction document headless)
    set_target_properties(vitrel_api_${name} PROPERTIES EXPORT_NAME ${name})
    list(APPEND VITREL_CORE_TARGETS vitrel_api_${name})
  endforeach()
else()
  set(VITREL_CORE_TARGETS ${VITREL_LAYERS})
  set_target_properties(vitrel_control PROPERTIES EXPORT_NAME vitrel)
  foreach(name base render interaction document headless)
    set_target_properties(vitrel_${name} PROPERTIES EXPORT_NAME ${name})
  endforeach()
endif()
foreach(target ${VITREL_CORE_TARGETS})
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} INTERFACE cxx_std_17)
endforeach()

install(TARGETS ${VITREL_CORE_TARGETS} EXPORT VitrelTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development)
install(EXPORT VitrelTargets NAMESPACE Vitrel:: DESTINATION ${VITREL_CMAKE_DIR} COMPONENT Development)

# The file of libvitrel-qt that programs load, which the QtRuntime component
# brings: without it the package offers no Vitrel::qt.
set(VITREL_QT_RUNTIME_FILE
    "${CMAKE_INSTALL_LIBDIR}/${CMAKE_SHARED_LIBRARY_PREFIX}vitrel-qt${CMAKE_SHARED_LIBRARY_SUFFIX}.${PROJECT_VERSION_MAJOR}")
set(VITREL_QUICK_RUNTIME_FILE
    "${CMAKE_INSTALL_LIBDIR}/${CMAKE_SHARED_LIBRARY_PREFIX}vitrel-quick${CMAKE_SHARED_LIBRARY_SUFFIX}.${PROJECT_VERSION_MAJOR}")
# The shared core's file that programs load, which the Runtime component
# brings.
set(VITREL_CORE_RUNTIME_FILE
    "${CMAKE_INSTALL_LIBDIR}/${CMAKE_SHARED_LIBRARY_PREFIX}vitrel${CMAKE_SHARED_LIBRARY_SUFFIX}.${PROJECT_VERSION_MAJOR}")
# What the installed core needs found to link: the static archives' own
# libraries; nothing for the shared core.
if(VITREL_SHARED)
  set(VITREL_CONFIG_SHARED TRUE)
  set(VITREL_PC_LIBS "-lvitrel")
  set(VITREL_PC_REQUIRES "")
  set(VITREL_PC_REQUIRES_PRIVATE "freetype2 fontconfig harfbuzz fribidi libpng libjpeg")
else()
  set(VITREL_CONFIG_SHARED FALSE)
  set(VITREL_PC_LIBS "-lvitrel_headless -lvitrel_document -lvitrel_control -lvitrel_interaction -lvitrel_render -lvitrel_base")
  set(VITREL_PC_REQUIRES "freetype2 fontconfig harfbuzz fribidi libpng libjpeg")
  set(VITREL_PC_REQUIRES_PRIVATE "")
endif()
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
  # The tool links the core's layers (it uses their private headers too);
  # whatever shared library of this project it comes to load is found
  # beside it, in the prefix it is installed or moved to.
  set_target_properties(vitrel PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  install(TARGETS vitrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Tools)
  if(TARGET vitrel-man)
    install(FILES ${VITREL_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Tools)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/app/vitrel.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME vitrel COMPONENT Tools)
endif()

# With a shared core the hosts' libraries load libvitrel.so from beside
# them, wherever the prefix is moved to.
if(VITREL_SHARED)
  foreach(host vitrel_qt vitrel_gtk)
    if(TARGET ${host})
      set_target_properties(${host} PROPERTIES INSTALL_RPATH "$ORIGIN")
    endif()
  endforeach()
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

if(TARGET vitrel_quick)
  # The QML module where QML_IMPORT_PATH=<prefix>/<libdir>/qt6/qml, or the
  # engine's import path, finds it; its plugin finds libvitrel-quick
  # relative to itself, wherever the prefix is moved to.
  set(VITREL_QML_MODULE_DIR "${CMAKE_INSTALL_LIBDIR}/qt6/qml/Vitrel")
  set_target_properties(vitrel_quick PROPERTIES EXPORT_NAME quick INSTALL_RPATH "$ORIGIN")
  target_include_directories(vitrel_quick INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(vitrel_quick PUBLIC cxx_std_17)
  install(TARGETS vitrel_quick EXPORT VitrelQuickTargets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Quick NAMELINK_COMPONENT Development)
  install(EXPORT VitrelQuickTargets NAMESPACE Vitrel:: DESTINATION ${VITREL_CMAKE_DIR} COMPONENT Development)
  file(RELATIVE_PATH vitrel_qml_to_lib "/prefix/${VITREL_QML_MODULE_DIR}" "/prefix/${CMAKE_INSTALL_LIBDIR}")
  set_target_properties(vitrel_quick_plugin PROPERTIES INSTALL_RPATH "$ORIGIN/${vitrel_qml_to_lib}")
  install(TARGETS vitrel_quick_plugin LIBRARY DESTINATION ${VITREL_QML_MODULE_DIR} COMPONENT Quick)
  install(FILES ${PROJECT_BINARY_DIR}/qml/Vitrel/qmldir ${PROJECT_BINARY_DIR}/qml/Vitrel/vitrel_quick.qmltypes
          DESTINATION ${VITREL_QML_MODULE_DIR} COMPONENT Quick)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/vitrel/host/quick/designer DESTINATION ${VITREL_QML_MODULE_DIR} COMPONENT Quick)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/vitrel-quick.pc.in ${PROJECT_BINARY_DIR}/vitrel-quick.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/vitrel-quick.pc DESTINATION ${VITREL_PKGCONFIG_DIR} COMPONENT Development)
  if(TARGET vitrel-quick-demo)
    set_target_properties(vitrel-quick-demo PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
    install(TARGETS vitrel-quick-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Tools)
  endif()
endif()
