#include "output/EncryptPayroll.h"

#include <vector>

#include "app/PayrollFileLimits.h"
#include "base/ondemand/OnDemandProbes.h"
#include "file/FilePair.h"
#include "output/ApplicationForm.h"
#include "output/ClockText.h"
#include "output/OutputFileName.h"
#include "output/OutputProblem.h"
#include "output/PayrollFile.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {

namespace {

Text Rename()
{
    return GBK("加密后数据文件名");
}

}  // namespace

EncryptOutcome EncryptPayroll(
    const ValidationState& check, const Text& unitName, const LocalClock& clock, const std::string& bankPath)
{
    EncryptOutcome outcome;
    outcome.datPath = check.m_outPath;
    outcome.formPath = FormPathFor(check.m_outPath);
    // An empty record text would make the length field -1; a passed
    // validation never leaves one, so it is refused like a failed one.
    if (!check.m_passed || check.m_recordText.empty()) {
        outcome.error = GBK("数据未通过验证，不能加密！");
        return outcome;
    }

    const std::vector<RunInput> inputs = {{check.m_srcPath, SourceRole()}, {bankPath, BankFileRole()}};
    outcome.error = RefusedOutputText(GBK("加密文件"), outcome.datPath, inputs, Rename());
    if (outcome.error.empty())
        outcome.error = RefusedOutputText(GBK("柜台代发业务申请单"), outcome.formPath, inputs, Rename());
    if (!outcome.error.empty())
        return outcome;

    // A file the verification would refuse to read is not written at all.
    if (check.m_recordText.size() > kMaxRecordTextBytes) {
        outcome.error = GBK("待加密数据过大，不能加密！");
        return outcome;
    }

    const Text code = VerificationCode(clock);
    PayrollHeader header;
    header.unitNumber = check.m_unitNo;
    header.recordCount = check.m_recordCount;
    header.totalCents = check.m_totalCents;
    header.date = FormatClock(clock, "%d%m%Y");
    header.bodyLength = static_cast<int64_t>(check.m_recordText.size()) - 1;
    header.code = code;
    const std::string bytes = EncryptedPayrollBytes(HeaderText(header), check.m_recordText);
    if (bytes.empty()) {
        // The cipher refuses nothing a passed check leaves but an over-long
        // header, unless it has no library to work with.
        if (!CryptoLoads()) {
            outcome.error = CipherUnavailableText();
            outcome.cause = Error {ErrorKind::Unavailable};
        } else {
            outcome.error = GBK("加密失败，请核对代发业务单位编号后重试！");
        }
        return outcome;
    }
    const Text form = ApplicationFormText(FormValuesFor(check, unitName, code, clock));

    // Both files are written in full before either replaces anything, and an
    // earlier form goes before the new encrypted file arrives, so a form
    // never stands beside a file whose code it does not hold. A failure
    // before that leaves any earlier pair as it was and hands out no code.
    const PairWrite written = ReplaceFilePair(outcome.datPath, bytes, outcome.formPath, form);
    if (!written.status) {
        const bool aboutForm = written.failedPath == outcome.formPath;
        outcome.error = WriteFailureText(aboutForm ? GBK("柜台代发业务申请单") : GBK("加密文件"),
            written.failedPath, written.status.error());
        outcome.cause = written.status.error();
    }
    outcome.written = written.mainPlaced;
    outcome.formWritten = written.companionPlaced;
    if (outcome.written)
        outcome.code = code;
    if (outcome.formWritten)
        outcome.formText = form;
    return outcome;
}

}  // namespace tolvane
