/*
 * Opens libzip at run time and hands out a table of its functions. The first call to Get runs
 * Load, which opens the library and has Find fill the table entry by entry. The outcome, success
 * or failure, is kept in one static object, so later calls repeat the same answer without a new
 * attempt.
 */
#include "chartcore/exchange/ziplibrary.h"

#include <dlfcn.h>

#ifndef VELMARIK_LIBZIP_SONAME
#define VELMARIK_LIBZIP_SONAME "libzip.so"
#endif

namespace velmarik::gtfs {

namespace {

struct Loaded {
    ZipLibrary library;
    std::string error;  // empty when the library is usable
};

template <class Function>
bool Find(void* handle, const char* name, Function& function, std::string& error) {
    // Function is deduced from the table's field, so the cast gives the pointer that field's
    // libzip signature.
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    if (function) return true;
    error = std::string("the zip library ") + VELMARIK_LIBZIP_SONAME + " has no " + name;
    return false;
}

Loaded Load() {
    Loaded loaded;
    // Kept for the life of the process, like a linked library.
    void* handle = ::dlopen(VELMARIK_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        loaded.error = std::string("zip archives cannot be read: ") + (why ? why : VELMARIK_LIBZIP_SONAME);
        return loaded;
    }
    ZipLibrary& z = loaded.library;
    std::string& e = loaded.error;
    // The && chain stops at the first missing name, so the error names that one and the later
    // fields stay null; Get then withholds the whole table.
    Find(handle, "zip_open", z.open, e) && Find(handle, "zip_discard", z.discard, e) &&
        Find(handle, "zip_get_num_entries", z.getNumEntries, e) && Find(handle, "zip_get_name", z.getName, e) &&
        Find(handle, "zip_fopen_index", z.fopenIndex, e) && Find(handle, "zip_fread", z.fread, e) &&
        Find(handle, "zip_fclose", z.fclose, e) && Find(handle, "zip_strerror", z.strerror, e) &&
        Find(handle, "zip_file_strerror", z.fileStrerror, e) &&
        Find(handle, "zip_error_init_with_code", z.errorInitWithCode, e) &&
        Find(handle, "zip_error_strerror", z.errorStrerror, e) && Find(handle, "zip_error_fini", z.errorFini, e);
    return loaded;
}

}  // namespace

const ZipLibrary* ZipLibrary::Get(std::string& error) {
    static const Loaded loaded = Load();  // thread-safe initialisation
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace velmarik::gtfs
