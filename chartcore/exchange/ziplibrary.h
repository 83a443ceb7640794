// libzip, loaded the first time a zip archive is opened.
//
// libzip brings a cryptography library with it whose loading costs every start of a program a
// few milliseconds, while most runs of the tools and the editor never read an archive. So the
// programs do not link it: the functions the GTFS reader calls are looked up in it on first use.
#pragma once

#include <zip.h>

#include <string>

namespace velmarik::gtfs {

struct ZipLibrary {
    decltype(&::zip_open) open = nullptr;
    decltype(&::zip_discard) discard = nullptr;
    decltype(&::zip_get_num_entries) getNumEntries = nullptr;
    decltype(&::zip_get_name) getName = nullptr;
    decltype(&::zip_fopen_index) fopenIndex = nullptr;
    decltype(&::zip_fread) fread = nullptr;
    decltype(&::zip_fclose) fclose = nullptr;
    decltype(&::zip_strerror) strerror = nullptr;
    decltype(&::zip_file_strerror) fileStrerror = nullptr;
    decltype(&::zip_error_init_with_code) errorInitWithCode = nullptr;
    decltype(&::zip_error_strerror) errorStrerror = nullptr;
    decltype(&::zip_error_fini) errorFini = nullptr;

    // The library, loaded once per process; nullptr with the reason in error when it cannot be
    // loaded or lacks a function.
    static const ZipLibrary* Get(std::string& error);
};

}  // namespace velmarik::gtfs
