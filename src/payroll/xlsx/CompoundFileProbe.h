#pragma once

#include <cstdio>

namespace tolvane {

enum class CompoundFileKind {
    NotCompound,
    Compound,
    EncryptedPackage
};

// Tells an OLE compound file from a zip by its signature, and an encrypted
// Office package (a compound file with an "EncryptionInfo" stream) from other
// compound files such as .xls. Reads `file` from its start.
CompoundFileKind ProbeCompoundFile(std::FILE* file);

}  // namespace tolvane
