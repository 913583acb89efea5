#pragma once

#include <QString>

#include "ui/platform/Platform.h"

class QWidget;

namespace tolvane {

// The print preview is a module of its own (PrintPreviewModule.cpp): Qt's
// print support is loaded with it when the clerk first prints, so the
// program does not load it on every start.
//
// What the module exports: shows the preview of an A4 document titled
// `title` over `owner`; `paint` draws the document. Printing it to a file
// proposes `pdfPath` when it is not empty.
using PreviewPrintFunction = void(
    QWidget* owner, const QString& title, const QString& pdfPath, const Platform::Painter& paint);
inline constexpr char kPreviewPrintSymbol[] = "TolvanePreviewPrint";

// The preview of the module beside the program in `programFolder` (the
// build tree), or in the module folder of an installed program; null when
// neither loads.
PreviewPrintFunction* LoadPreviewPrint(const QString& programFolder);

}  // namespace tolvane
