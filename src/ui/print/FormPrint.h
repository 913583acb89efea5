#pragma once

#include <QByteArray>

#include "output/FormLayout.h"
#include "text/Text.h"

class QPagedPaintDevice;

namespace tolvane {

// Prints a counter application form on one A4 page: the title centred, every
// character in its cells, the box drawn as lines, all scaled to fit inside the
// margins. `device` is a QPdfWriter or a QPrinter; its page layout is set here.
void PaintForm(QPagedPaintDevice& device, const FormLayout& layout);

// The form text (GBK) as the bytes of a one-page A4 PDF.
QByteArray FormPdfBytes(const Text& formText);

}  // namespace tolvane
