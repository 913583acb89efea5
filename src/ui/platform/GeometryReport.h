#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace tolvane {

// For the end-to-end drive only: while the program runs, keeps a file that
// lists every visible window (frame included) and every visible push button
// in it, in the screen's own pixels, one per line:
//   window<TAB>title<TAB>x y width height
//   button<TAB>text<TAB>x y width height
// and what the window shows, so the drive can read a box's text back:
//   label<TAB>text, tool<TAB>text (a tool bar's button),
//   edit<TAB>name=text (line edits and spin boxes),
//   combo<TAB>name=current text, choice<TAB>name=one of its items,
//   cell<TAB>name row column=text (a table's first rows),
// each followed by<TAB>x y width height. The drive reads it to see that
// nothing lies off the screen and to find and check what it shows.
class GeometryReport : public QObject {
public:
    GeometryReport(QString path, QObject* parent);

private:
    void Write();

    QString m_path;
    QByteArray m_written;
    QTimer m_timer;
};

// Starts the report when the environment names its file (TOLVANE_E2E_GEOMETRY).
void StartGeometryReportIfAsked(QObject* owner);

}  // namespace tolvane
