#pragma once

#include <string>
#include <vector>

#include "base/Result.h"
#include "text/Text.h"

namespace tolvane {

// A file a run reads, which none of its outputs may replace.
struct RunInput {
    std::string path;  // platform encoding; empty: none
    Text role;         // GBK, as the messages name it: "待加密数据文件"
};

// The roles of the inputs every payroll run reads, GBK.
Text SourceRole();
Text BankFileRole();

// Why `path` (platform encoding) may not be written as `what` (GBK,
// "加密文件"): it has a name the writers keep for themselves, or it is one of
// `inputs`. Empty when it may be written. `rename` (GBK) says what the user
// changes: "加密后数据文件名", "文件名".
Text RefusedOutputText(
    const Text& what, const std::string& path, const std::vector<RunInput>& inputs, const Text& rename);

// When `cause` is the folder's lock (another program writing there, or
// something other than a file at the lock path) or a reserved name: what the
// user is told about `what` at `path`. Empty for any other cause.
Text FolderProblemText(const Text& what, const std::string& path, const Error& cause);

// What the user is told when the crypto library, which enciphers and
// deciphers every encrypted file, cannot be loaded.
Text CipherUnavailableText();

// What the user is told when the encrypted file or its form, `what`, could
// not be written at `path`: the
// folder's lock, a reserved name, a full disk and a long name each in their
// own words, everything else as a matter of the folder and its permissions.
Text WriteFailureText(const Text& what, const std::string& path, const Error& cause);

}  // namespace tolvane
