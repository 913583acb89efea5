#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "payroll/ValidationState.h"
#include "text/Text.h"

namespace tolvane {

// One payment as a run holds it: the record number (1-based, in source
// order, as the messages count records), the account, the account name and
// the amount text as they were checked, and the amount in fen. Texts are GBK.
struct PayrollRecord {
    int64_t recordNo = 0;
    Text account;
    Text name;
    Text amount;
    int64_t cents = 0;

    bool operator==(const PayrollRecord&) const = default;
};
using PayrollRecords = std::vector<PayrollRecord>;

// The records of a record text ("account~|name~|amount\r\n" per record), in
// order. The account ends at the first "~|" and the amount starts after the
// last, so a name that holds "~|" stays whole.
PayrollRecords RecordsOfRecordText(std::string_view recordText);

// The records a validation read from its source, every record that entered
// the record text, in source order (also when the source did not pass).
PayrollRecords SourceRecords(const ValidationState& state);

}  // namespace tolvane
