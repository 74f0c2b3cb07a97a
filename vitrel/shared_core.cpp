// The shared core, libvitrel.so, is the layers' objects linked whole
// (CMakeLists.txt); CMake gives a library no target without a source of
// its own, and this is it. It defines nothing.
