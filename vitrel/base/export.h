#pragma once

/// @file
/// VITREL_EXPORT: what the core's shared library, libvitrel.so, offers to
/// programs. The library is compiled with every other symbol hidden, so
/// that only the public API is part of its ABI; the mark is on each class
/// and function of the public headers that the library defines. Harmless
/// where the core is a static library.

#if defined(__GNUC__) || defined(__clang__)
/// Makes a class (its members, virtual table and type information) or a
/// function visible outside the core's shared library.
#define VITREL_EXPORT __attribute__((visibility("default")))
#else
/// Makes a class or a function visible outside the core's shared library.
#define VITREL_EXPORT
#endif
