#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>

#include "support/TempFolder.h"
#include "support/Widgets.h"
#include "text/GbkLiteral.h"
#include "ui/platform/FileDialogSetup.h"
#include "ui/platform/QtDialogs.h"
#include "ui/platform/QtText.h"

namespace tolvane {
namespace {

// Runs the event loop until `done` holds or five seconds have passed.
bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A home folder of the test's own for as long as it lives.
class ScopedHome {
public:
    explicit ScopedHome(const std::string& home) : m_old(qgetenv("HOME")) { qputenv("HOME", home.c_str()); }
    ~ScopedHome() { qputenv("HOME", m_old); }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    QByteArray m_old;
};

class FileDialogTest : public test::WidgetTest { };

// Every dialog of the program starts in a folder of the clerk's: the one
// asked for while it exists, never the working folder the program runs in.
TEST_F(FileDialogTest, StartsInTheFolderAskedForOrInTheClerksOwn)
{
    const test::TempFolder home;
    const ScopedHome scoped(home.PathText());
    const std::string asked = home.MakeFolder("上月");
    const std::string desktop = home.File("桌面");
    // Qt gives folders with '/' on every system.
    auto shown = [](const std::unique_ptr<QFileDialog>& dialog) {
        return test::NormalPath(PathFromQString(dialog->directory().absolutePath()));
    };

    using Make = std::function<std::unique_ptr<QFileDialog>(const std::string& folder)>;
    const std::pair<const char*, Make> dialogs[] = {
        {"open",
            [](const std::string& folder) {
                return MakeOpenFileDialog(nullptr, {GBK("文件|*.DAT|"), folder});
            }},
        {"save",
            [](const std::string& folder) {
                return MakeSaveFileDialog(nullptr,
                    {GBK("导出错误清单"), folder.empty() ? "错误清单.xlsx" : folder + "/错误清单.xlsx", {}});
            }},
        {"folder",
            [](const std::string& folder) {
                return MakeFolderDialog(nullptr, GBK("请选择需要打包的目录："), folder);
            }},
    };
    for (const auto& [what, make] : dialogs) {
        SCOPED_TRACE(what);
        std::filesystem::remove(PathFromUtf8(desktop));
        EXPECT_EQ(shown(make(asked)), asked);
        const auto dialog = make(asked);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->size(), FileDialogSize(QGuiApplication::primaryScreen()->availableGeometry()));
#ifndef _WIN32
        // Windows takes the home folder from the user's profile, not from
        // HOME, so only here can a test give the clerk a home of its own.
        EXPECT_EQ(shown(make("")), home.PathText());
        home.MakeFolder("桌面");
        EXPECT_EQ(shown(make("")), desktop);
        EXPECT_EQ(shown(make(home.File("gone"))), desktop);
        EXPECT_TRUE(make(asked)->sidebarUrls().contains(QUrl::fromLocalFile(PathToQString(desktop))));
#endif
    }
}

TEST_F(FileDialogTest, IsWideEnoughForItsColumnsButNeverLargerThanTheScreen)
{
    struct Case {
        QRect available;
        QSize size;
    } const cases[] = {
        {{0, 0, 1920, 1040}, {820, 520}},
        {{0, 0, 800, 560}, {800, 520}},
        {{0, 0, 640, 440}, {640, 440}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileDialogSize(c.available), c.size) << c.available.width() << "x" << c.available.height();
}

// Sizes, dates, types and headings as a Chinese Windows shows them, whatever
// the system's locale.
TEST_F(FileDialogTest, ColumnsReadAsOnAChineseDesktop)
{
    const test::TempFolder folder;
    folder.Write("工资.txt", std::string(380 * 1024 + 1, 'x'));
    folder.Write("空.txt", "");
    folder.MakeFolder("上月");
    // The model takes paths with '/' on every system.
    auto modelPath = [](const std::string& path) { return QDir::fromNativeSeparators(PathToQString(path)); };

    QFileSystemModel files;
    FileColumnsModel columns;
    columns.setSourceModel(&files);
    const QModelIndex root = files.setRootPath(modelPath(folder.PathText()));
    auto row = [&](const char* name, int column) {
        return columns.mapFromSource(files.index(modelPath(folder.File(name)), column));
    };
    ASSERT_TRUE(WaitFor([&] {
        return files.rowCount(root) == 3 &&
            !files.type(files.index(modelPath(folder.File("上月")))).isEmpty();
    }));

    EXPECT_EQ(columns.data(row("工资.txt", 1), Qt::DisplayRole).toString(), QStringLiteral("381 KB"));
    EXPECT_EQ(columns.data(row("空.txt", 1), Qt::DisplayRole).toString(), QStringLiteral("0 KB"));
    EXPECT_EQ(columns.data(row("上月", 1), Qt::DisplayRole).toString(), QString());
    const QString date = columns.data(row("工资.txt", 3), Qt::DisplayRole).toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2}$"))
                    .match(date)
                    .hasMatch())
        << date.toStdString();
    EXPECT_EQ(columns.data(row("上月", 2), Qt::DisplayRole).toString(), QStringLiteral("文件夹"));
    EXPECT_EQ(columns.data(row("工资.txt", 0), Qt::DisplayRole).toString(), QStringLiteral("工资.txt"));
    EXPECT_EQ(columns.headerData(1, Qt::Horizontal).toString(), QStringLiteral("大小"));
    EXPECT_EQ(columns.headerData(3, Qt::Horizontal).toString(), QStringLiteral("修改日期"));
}

}  // namespace
}  // namespace tolvane
