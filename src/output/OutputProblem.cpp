#include "output/OutputProblem.h"

#include <cerrno>

#include "file/FolderLock.h"
#include "file/FolderOf.h"
#include "file/NativeFile.h"
#include "file/OutputTarget.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {

namespace {

// What stands at the lock path, for the user who has to move it.
Text LockInTheWayText(int code)
{
    switch (code) {
    case EISDIR:
        return GBK("是一个文件夹");
    case ENXIO:
        return GBK("是一个命名管道");
    default:
        return GBK("不是普通文件");
    }
}

}  // namespace

Text SourceRole()
{
    return GBK("待加密数据文件");
}

Text BankFileRole()
{
    return GBK("本行账号前缀文件");
}

Text CipherUnavailableText()
{
    return GBK("加密组件未安装或者非正常安装，请重新安装后重试！");
}

Text RefusedOutputText(
    const Text& what, const std::string& path, const std::vector<RunInput>& inputs, const Text& rename)
{
    if (HasReservedFileName(path))
        return what + GBK("不能使用本程序自用的文件名：") + Utf8ToGbk(path) + GBK("，请更换") + rename +
            GBK("！");
    std::vector<std::string> paths;
    for (const RunInput& input : inputs)
        paths.push_back(input.path);
    // The outputs go where the user says, but never over what they are made
    // from: it may be the only copy.
    if (const auto replaced = ReplacedInput(path, paths))
        return what + GBK("与") + inputs[*replaced].role + GBK("相同：") + Utf8ToGbk(path) + GBK("，请更换") +
            rename + GBK("或目录！");
    return {};
}

Text FolderProblemText(const Text& what, const std::string& path, const Error& cause)
{
    const Text head = what + GBK("写入失败：") + Utf8ToGbk(path);
    const Text folder = Utf8ToGbk(FolderOf(path));
    switch (cause.kind) {
    case ErrorKind::FolderBusy:
        return head + GBK("，文件夹") + folder + GBK("中另有程序正在写入，请稍后重试。");
    case ErrorKind::LockInTheWay:
        return head + GBK("，文件夹") + folder + GBK("中的") + kFolderLockName +
            LockInTheWayText(cause.code) + GBK("，请将其移走后重试。");
    case ErrorKind::ReservedName:
        return what + GBK("不能使用本程序自用的文件名：") + Utf8ToGbk(path) + GBK("，请更换文件名！");
    default:
        return {};
    }
}

Text WriteFailureText(const Text& what, const std::string& path, const Error& cause)
{
    if (Text problem = FolderProblemText(what, path, cause); !problem.empty())
        return problem;
    const Text head = what + GBK("写入失败：") + Utf8ToGbk(path);
    // The reason is told where the system gives one the user can act on other
    // than by checking the folder.
    switch (IsDiskFull(cause.code) ? ENOSPC : cause.code) {
    case ENOSPC:
        return head + GBK("，磁盘空间不足，请清理磁盘后重试！");
    case ENAMETOOLONG:
        return head + GBK("，文件名过长，请缩短加密后数据文件名！");
    default:
        return head + GBK("，请检查目录是否存在及是否有写入权限！");
    }
}

}  // namespace tolvane
