#include "ledger/LedgerTexts.h"

#include <sqlite3.h>

#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {

Text LedgerDamagedText(const std::string& path, const std::string& setAside)
{
    return GBK("加密台账 ") + Utf8ToGbk(path) + GBK(" 已损坏，已改名为 ") + Utf8ToGbk(setAside) +
        GBK(" 留存，并新建了台账。");
}

Text LedgerNewerText(const std::string& path)
{
    return GBK("加密台账 ") + Utf8ToGbk(path) + GBK(" 由较新版本的程序建立，本程序不能使用。");
}

Text LedgerUnopenedText(const std::string& path, const Text& reason)
{
    return GBK("加密台账 ") + Utf8ToGbk(path) + GBK(" 无法打开（") + reason + GBK("）。");
}

Text LedgerUnreadText(const std::string& path, const Text& reason)
{
    return GBK("加密台账 ") + Utf8ToGbk(path) + GBK(" 无法读取（") + reason + GBK("）。");
}

Text LedgerUnguardedText()
{
    return GBK("本次未能检查是否重复加密。");
}

Text LedgerNotRecordedText(const std::string& path, const Text& reason)
{
    return GBK("本次加密未能记入加密台账 ") + Utf8ToGbk(path) + GBK("（") + reason +
        GBK("），加密文件和申请单不受影响。");
}

Text LedgerKeyRenewedText(const std::string& keyPath)
{
    return GBK("台账密钥文件 ") + Utf8ToGbk(keyPath) +
        GBK(" 不存在或已损坏，已新建密钥；此前记录的加密不能再按账号和金额比对。");
}

Text LedgerKeyUnavailableText(const std::string& keyPath)
{
    return GBK("台账密钥文件 ") + Utf8ToGbk(keyPath) + GBK(" 无法读取或建立，本次不按账号和金额比对。");
}

Text LedgerNoRunsText()
{
    return GBK("加密台账中没有相符的记录。");
}

Text LedgerReasonText(int result, const std::string& message)
{
    switch (result & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return GBK("台账正被其他程序使用");
    case SQLITE_READONLY:
        return GBK("台账文件不可写");
    case SQLITE_CANTOPEN:
        return GBK("台账文件或其文件夹不存在，或没有权限");
    case SQLITE_FULL:
        return GBK("磁盘已满");
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return GBK("台账已损坏");
    default:
        return GBK("台账读写出错：") + Utf8ToGbk(message);
    }
}

Text LedgerNotAFileReason()
{
    return GBK("不是普通文件");
}

Text LedgerNoSqliteReason()
{
    return GBK("台账组件未安装或者非正常安装");
}

Text LedgerNewerReason()
{
    return GBK("台账由较新版本的程序建立");
}

}  // namespace tolvane
