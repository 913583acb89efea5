// zlib only for the .xlsx packages our own zip reader inflates.

#include <zlib.h>

#include "base/ondemand/OnDemandLibrary.h"
#include "base/ondemand/OnDemandProbes.h"

#define ZLIB(result, name, params, args) TOLVANE_ON_DEMAND(TOLVANE_Z_SONAME, result, name, params, args)

ZLIB(int, inflateInit2_, (z_streamp stream, int windowBits, const char* version, int streamSize),
    (stream, windowBits, version, streamSize))
ZLIB(int, inflate, (z_streamp stream, int flush), (stream, flush))
ZLIB(int, inflateEnd, (z_streamp stream), (stream))
ZLIB(uLong, crc32_z, (uLong crc, const Bytef* bytes, z_size_t length), (crc, bytes, length))

bool tolvane::ZlibLoads()
{
    return tolvane::OptionalSymbol(TOLVANE_Z_SONAME, "inflate") != nullptr;
}
