// A shared library of the project is made of whole components; this file gives the library target
// a source of its own, as the build system requires one.
