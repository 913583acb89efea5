#pragma once

#include <string>

#include "text/Text.h"

namespace tolvane {

// What the clerk is told about the ledger (GBK). Paths are in the
// platform's encoding; `reason` is GBK.

Text LedgerDamagedText(const std::string& path, const std::string& setAside);
Text LedgerNewerText(const std::string& path);
Text LedgerUnopenedText(const std::string& path, const Text& reason);
Text LedgerUnreadText(const std::string& path, const Text& reason);
Text LedgerUnguardedText();
Text LedgerNotRecordedText(const std::string& path, const Text& reason);
Text LedgerKeyRenewedText(const std::string& keyPath);
Text LedgerKeyUnavailableText(const std::string& keyPath);
// A listing that found no run: "加密台账中没有相符的记录。"
Text LedgerNoRunsText();

// Why SQLite failed, for one of the texts above: its result code `result`, and its own text `message`.
Text LedgerReasonText(int result, const std::string& message);
Text LedgerNotAFileReason();
Text LedgerNewerReason();
Text LedgerNoSqliteReason();  // SQLite is not installed

}  // namespace tolvane
