// libzip (with the crypto, bzip2 and zlib libraries under it) only for
// .xlsx workbooks.

#include <zip.h>

#include "base/ondemand/OnDemandLibrary.h"
#include "base/ondemand/OnDemandProbes.h"

#define ZIP(result, name, params, args) TOLVANE_ON_DEMAND(TOLVANE_ZIP_SONAME, result, name, params, args)

ZIP(zip_t*, zip_open, (const char* path, int flags, int* error), (path, flags, error))
ZIP(zip_t*, zip_open_from_source, (zip_source_t * source, int flags, zip_error_t* error),
    (source, flags, error))
ZIP(void, zip_discard, (zip_t * archive), (archive))
ZIP(zip_error_t*, zip_get_error, (zip_t * archive), (archive))
ZIP(zip_int64_t, zip_get_num_entries, (zip_t * archive, zip_flags_t flags), (archive, flags))
ZIP(const char*, zip_get_name, (zip_t * archive, zip_uint64_t index, zip_flags_t flags),
    (archive, index, flags))
ZIP(void, zip_stat_init, (zip_stat_t * stat), (stat))
ZIP(int, zip_stat_index, (zip_t * archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* stat),
    (archive, index, flags, stat))
ZIP(zip_file_t*, zip_fopen_index, (zip_t * archive, zip_uint64_t index, zip_flags_t flags),
    (archive, index, flags))
ZIP(zip_int64_t, zip_fread, (zip_file_t * file, void* buffer, zip_uint64_t length), (file, buffer, length))
ZIP(int, zip_fclose, (zip_file_t * file), (file))
ZIP(zip_error_t*, zip_file_get_error, (zip_file_t * file), (file))
ZIP(void, zip_error_init, (zip_error_t * error), (error))
ZIP(void, zip_error_fini, (zip_error_t * error), (error))
ZIP(int, zip_error_code_zip, (const zip_error_t* error), (error))
ZIP(zip_source_t*, zip_source_buffer_create,
    (const void* data, zip_uint64_t length, int freep, zip_error_t* error), (data, length, freep, error))
ZIP(void, zip_source_free, (zip_source_t * source), (source))

bool tolvane::ZipLoads()
{
    return tolvane::OptionalSymbol(TOLVANE_ZIP_SONAME, "zip_open") != nullptr;
}
