#pragma once

// Private to the library and its hosts (not installed).
//
// VITREL_HOST_EXPORT: a function of the private headers that the hosts'
// libraries (libvitrel-qt, libvitrel-quick, libvitrel-gtk) call. Where the
// core is the shared libvitrel.so they load it rather than carry a copy of
// their own, so it offers these besides its public API. They are not part
// of that API: cmake/host_api.map gives them the symbol version
// VITREL_HOST_<major>, which the ABI check leaves out and no program of a
// user should link. A host that comes to call another private function
// marks its declaration with this and lists it in the map; with a shared
// core the host's link (-Wl,--no-undefined) fails until it does.

#include <vitrel/base/export.h>

#define VITREL_HOST_EXPORT VITREL_EXPORT
