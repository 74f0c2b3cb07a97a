# Debian packages, one per install component (cmake/Install.cmake), made by
# `cpack -G DEB` in a tree configured with -DCMAKE_INSTALL_PREFIX=/usr
# (scripts/package.sh does both):
#   Runtime      libvitrel0              the core's shared library, where it is built shared
#   QtRuntime    libvitrel-qt0           the Qt widget's shared library
#   GtkRuntime   libvitrel-gtk0          the GTK button's shared library and typelib
#   Development  libvitrel-dev           headers, static libraries, CMake and pkg-config files
#   Tools        vitrel-tools            vitrel and vitrel-demo
#   Designer     vitrel-designer-plugin  the Qt Designer plugin
#   Quick        qml6-module-vitrel      the QML module Vitrel and its library, libvitrel-quick
# A component nothing is installed into (Runtime while the core is static)
# makes no package. Each package gets the copyright file and changelog that
# Debian asks for (cmake/DebianDocs.cmake, run by cpack only).
set(CPACK_PACKAGE_NAME vitrel)
set(CPACK_PACKAGE_VENDOR "The Vitrel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(VITREL_PACKAGE_MAINTAINER "The Vitrel developers <developers@vitrel.invalid>"
    CACHE STRING "The Maintainer field of the Debian packages")
set(CPACK_PACKAGE_CONTACT "${VITREL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VITREL_PACKAGE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# A library package says which package provides its sonames (shlibs, for
# packages built against it) and has the dynamic linker's cache refreshed.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
file(WRITE "${PROJECT_BINARY_DIR}/debian/triggers" "activate-noawait ldconfig\n")
# The shared libraries this build makes are looked for where they were
# built: no installed package holds them, so the packages that need them say
# so by name (DEPENDS below).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "")
foreach(target vitrel_shared vitrel_qt vitrel_quick vitrel_gtk)
  if(TARGET ${target})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      get_target_property(dir ${target} LIBRARY_OUTPUT_DIRECTORY)
      if(NOT dir)
        get_target_property(dir ${target} BINARY_DIR)
      endif()
      list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${dir}")
    endif()
  endif()
endforeach()

get_cmake_property(CPACK_COMPONENTS_ALL COMPONENTS)
list(REMOVE_ITEM CPACK_COMPONENTS_ALL Unspecified)

set(vitrel_description_tail
    "Vitrel provides VitrelButton, a push button that paints its whole face\n"
    "itself in one of four styles (XP_Button, XP_ToolBarButton, Crystal,\n"
    "IceBlock), with an optional picture and a caption, and changes its look\n"
    "as the pointer and the keyboard focus come and go.")
string(CONCAT vitrel_description_tail ${vitrel_description_tail})

# vitrel_package(COMPONENT NAME SECTION SUMMARY [DEPENDS COMPONENT...] [EXTRA DEPENDENCY...])
function(vitrel_package component name section summary)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "" "DEPENDS;EXTRA;RECOMMENDS")
  if(NOT component IN_LIST CPACK_COMPONENTS_ALL)
    return()
  endif()
  string(TOUPPER "${component}" upper)
  set(depends "")
  foreach(other IN LISTS arg_DEPENDS)
    if(other IN_LIST CPACK_COMPONENTS_ALL)
      list(APPEND depends ${other})
    endif()
  endforeach()
  set(CPACK_COMPONENT_${upper}_DEPENDS "${depends}" PARENT_SCOPE)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${name} PARENT_SCOPE)
  set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION ${section} PARENT_SCOPE)
  set(CPACK_DEBIAN_${upper}_DESCRIPTION "${summary}\n${vitrel_description_tail}" PARENT_SCOPE)
  list(JOIN arg_EXTRA ", " extra)
  set(CPACK_DEBIAN_${upper}_PACKAGE_DEPENDS "${extra}" PARENT_SCOPE)
  list(JOIN arg_RECOMMENDS ", " recommends)
  set(CPACK_DEBIAN_${upper}_PACKAGE_RECOMMENDS "${recommends}" PARENT_SCOPE)
  if(component MATCHES "Runtime$" OR component STREQUAL "Quick")
    set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_EXTRA "${PROJECT_BINARY_DIR}/debian/triggers" PARENT_SCOPE)
  endif()
endfunction()

vitrel_package(Runtime libvitrel${PROJECT_VERSION_MAJOR} libs
  "self-painting push-button control - shared library")
vitrel_package(QtRuntime libvitrel-qt${PROJECT_VERSION_MAJOR} libs
  "self-painting push-button control - Qt 6 widget library"
  DEPENDS Runtime RECOMMENDS fonts-dejavu-core)
# Static core libraries need what they link to link a program, as the
# CMake package and vitrel.pc say; the shared core needs only itself.
if(VITREL_SHARED)
  set(vitrel_link_packages "")
else()
  set(vitrel_link_packages libfreetype-dev libfontconfig-dev libharfbuzz-dev libfribidi-dev libpng-dev libjpeg-dev)
endif()
vitrel_package(GtkRuntime libvitrel-gtk${PROJECT_VERSION_MAJOR} libs
  "self-painting push-button control - GTK 4 button library"
  DEPENDS Runtime RECOMMENDS fonts-dejavu-core)
vitrel_package(Quick qml6-module-vitrel libs
  "self-painting push-button control - Qt Quick item (QML module Vitrel)"
  DEPENDS Runtime RECOMMENDS fonts-dejavu-core)
vitrel_package(Development libvitrel-dev libdevel
  "self-painting push-button control - development files"
  DEPENDS Runtime QtRuntime Quick GtkRuntime
  EXTRA ${vitrel_link_packages} pkg-config
  RECOMMENDS qt6-base-dev)
vitrel_package(Tools vitrel-tools graphics
  "self-painting push-button control - command-line tool and demos"
  DEPENDS Runtime QtRuntime Quick RECOMMENDS fonts-dejavu-core)
vitrel_package(Designer vitrel-designer-plugin devel
  "self-painting push-button control - Qt Designer plugin"
  DEPENDS Runtime QtRuntime)

set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianDocs.cmake)
set(VITREL_CHANGELOG_DATE "Fri, 25 Dec 2026 12:00:00 +0000")
set(CPACK_VITREL_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_VITREL_CHANGELOG_DATE ${VITREL_CHANGELOG_DATE})
include(CPack)
