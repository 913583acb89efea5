#pragma once

#include <array>

#include "file/FileIo.h"

namespace tolvane {

// The first eight bytes of every OLE compound file.
inline constexpr std::array<unsigned char, 8> kCompoundFileSignature = {
    0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

enum class CompoundFileKind {
    NotCompound,
    Compound,
    EncryptedPackage
};

// Tells an OLE compound file from a zip by its signature, and an encrypted
// Office package (a compound file with an "EncryptionInfo" stream) from other
// compound files such as .xls. Reads `stream` from its start: every place a
// directory entry could lie in, without following the file's own chains.
CompoundFileKind ProbeCompoundFile(ByteStream& stream);

// The same for a whole input. A compound file that CompoundReader opens is
// told by the entries of its directory alone, read by their chains, without
// reading the rest of the file; a damaged one is read whole as above.
CompoundFileKind ProbeCompoundFile(const ByteInput& input);

// Whether a 128-byte directory entry is that of a stream named "EncryptionInfo".
bool IsEncryptionInfoEntry(const unsigned char* entry);

}  // namespace tolvane
