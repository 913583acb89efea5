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
// compound files such as .xls. Reads `stream` from its start.
CompoundFileKind ProbeCompoundFile(ByteStream& stream);

}  // namespace tolvane
