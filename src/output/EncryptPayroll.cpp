#include "output/EncryptPayroll.h"

#include "file/FileIo.h"
#include "file/SameFile.h"
#include "output/ApplicationForm.h"
#include "output/ClockText.h"
#include "output/OutputFileName.h"
#include "output/PayrollFile.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {

namespace {

Text WriteFailure(const Text& what, const std::string& path)
{
    return what + GBK("写入失败：") + Utf8ToGbk(path) + GBK("，请检查目录是否存在及是否有写入权限！");
}

// The form and the encrypted file go where the user says, but never over the
// payroll they are made from: it may be the only copy.
Text ReplacesSource(const Text& what, const std::string& path)
{
    return what + GBK("与待加密数据文件相同：") + Utf8ToGbk(path) + GBK("，请更换加密后数据文件名或目录！");
}

}  // namespace

EncryptOutcome EncryptPayroll(const ValidationState& check, const Text& unitName, const LocalClock& clock)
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

    if (WouldReplace(outcome.datPath, check.m_srcPath)) {
        outcome.error = ReplacesSource(GBK("加密文件"), outcome.datPath);
        return outcome;
    }
    if (WouldReplace(outcome.formPath, check.m_srcPath)) {
        outcome.error = ReplacesSource(GBK("柜台代发业务申请单"), outcome.formPath);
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
        outcome.error = GBK("加密失败，请核对代发业务单位编号后重试！");
        return outcome;
    }
    // Written through a temporary file: a failed write leaves any earlier
    // file of that name as it was, and hands out no code.
    if (const Result<void> written = WriteFileAtomically(check.m_outPath, bytes); !written) {
        outcome.error = WriteFailure(GBK("加密文件"), check.m_outPath);
        outcome.cause = written.error();
        return outcome;
    }
    outcome.written = true;
    outcome.code = code;

    const Text form = ApplicationFormText(FormValuesFor(check, unitName, code, clock));
    if (const Result<void> written = WriteFileAtomically(outcome.formPath, form); !written) {
        outcome.error = WriteFailure(GBK("柜台代发业务申请单"), outcome.formPath);
        outcome.cause = written.error();
        return outcome;
    }
    outcome.formWritten = true;
    return outcome;
}

}  // namespace tolvane
