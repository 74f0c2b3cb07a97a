#pragma once

// Private to the Qt host: not installed. What assistive technology sees of
// a VitrelWidget.

namespace vitrel::qt {

// Makes QAccessible describe every VitrelWidget with the widget's own
// interface; the first call installs it, later ones do nothing.
void InstallAccessibility();

}  // namespace vitrel::qt
