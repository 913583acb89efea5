#include "output/EncryptPayroll.h"

#include <cerrno>

#include "app/PayrollFileLimits.h"
#include "file/FilePair.h"
#include "file/SameFile.h"
#include "output/ApplicationForm.h"
#include "output/ClockText.h"
#include "output/OutputFileName.h"
#include "output/PayrollFile.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {

namespace {

// The reason is told where the system gives one the user can act on other
// than by checking the folder.
Text WriteFailure(const Text& what, const std::string& path, const Error& cause)
{
    const Text head = what + GBK("写入失败：") + Utf8ToGbk(path);
    switch (cause.code) {
    case ENOSPC:
    case EDQUOT:
        return head + GBK("，磁盘空间不足，请清理磁盘后重试！");
    case ENAMETOOLONG:
        return head + GBK("，文件名过长，请缩短加密后数据文件名！");
    default:
        return head + GBK("，请检查目录是否存在及是否有写入权限！");
    }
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
        outcome.error = GBK("加密失败，请核对代发业务单位编号后重试！");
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
        outcome.error = WriteFailure(aboutForm ? GBK("柜台代发业务申请单") : GBK("加密文件"),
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
