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
// The drive reads it to see that nothing lies off the screen.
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
