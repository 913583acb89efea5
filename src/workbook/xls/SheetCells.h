#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "workbook/SheetReader.h"
#include "workbook/xls/WorkbookGlobals.h"

namespace tolvane::xls {

// Reads the value cells of the sheet substream (a worksheet, or a chart with
// data of its own) whose BOF record starts at `offset`, in row-major order. Cells without a value (blank cells, empty
// texts, formulas whose result is an empty text) are left out. More than
// `maxCells` cells make the sheet TooLarge; a cell value this reader cannot
// tell (a formula's text result that never comes) makes it Damaged.
WorkbookStatus ReadSheetCells(std::span<const uint8_t> stream, size_t offset, const WorkbookGlobals& globals,
    std::vector<SheetCell>& cells, size_t maxCells = kMaxSheetCells);

// The same cells handed to `sink` in the order the records store them (a
// writer may interleave them, a damaged file may name one cell twice); a
// refusal of the sink ends the reading as TooLarge.
WorkbookStatus StreamSheetCells(std::span<const uint8_t> stream, size_t offset,
    const WorkbookGlobals& globals, SheetCellSink& sink, size_t maxCells = kMaxSheetCells);

// The number an RK value packs into 32 bits: a 30-bit integer or the top of a
// double, optionally to be divided by 100.
double DecodeRk(uint32_t rk);

}  // namespace tolvane::xls
