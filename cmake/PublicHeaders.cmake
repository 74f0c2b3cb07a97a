# The headers of the public API, as paths from the project's root: what a
# user of the installed libraries includes. Every other header under vitrel/
# is private to the library (most say so in their first comment) and must
# not be reached from these; tests/public_headers_test checks that.
set(VITREL_PUBLIC_HEADERS
  vitrel/base/enums.h
  vitrel/base/export.h
  vitrel/base/files.h
  vitrel/base/status.h
  vitrel/base/text.h
  vitrel/render/colour.h
  vitrel/render/font.h
  vitrel/render/image.h
  vitrel/render/image_io.h
  vitrel/render/picture.h
  vitrel/render/surface_probe.h
  vitrel/control/host.h
  vitrel/control/host_overrides.inc
  vitrel/control/property_bag.h
  vitrel/control/property_list.h
  vitrel/control/vitrel_button.h
  vitrel/document/form_document.h
  vitrel/host/headless/headless_host.h)
# The Qt widget's, when Qt is there.
set(VITREL_PUBLIC_QT_HEADERS vitrel/host/qt/vitrel_widget.h)
# The Qt Quick item's, when Qt Quick is there.
set(VITREL_PUBLIC_QUICK_HEADERS vitrel/host/quick/vitrel_quick_button.h)
# The GTK button's, a C header, when GTK 4 is there.
set(VITREL_PUBLIC_GTK_HEADERS vitrel/host/gtk/vitrel_gtk_button.h)
