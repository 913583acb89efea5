#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "workbook/SheetSource.h"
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
WorkbookStatus StreamSheetCells(std::span<const uint8_t> stream, size_t offset, const WorkbookGlobals& globals,
    SheetCellSink& sink, size_t maxCells = kMaxSheetCells);

// Cuts the cell records of the sheet at `offset` at row boundaries into
// slices of `rows` rows with cell records (the first three an eighth, a
// quarter and a half of that, the last more or fewer), at most `mostSlices`
// of them, by their place in the stream, and
// hands each to `found` as soon as its end is known: the first starts at
// the sheet's BOF record, the last ends with its EOF record, and none starts
// inside a formula's text result. Read one after another by
// StreamSheetSlice, they give the cells StreamSheetCells gives. False, once
// the walk finds it, when the sheet can only be read in one go: its cell
// records are out of row order, it holds a chart with a substream of its
// own, or its records cannot be walked; the slices found before are then
// not to be read either.
bool SliceSheetCells(std::span<const uint8_t> stream, size_t offset, size_t rows, size_t mostSlices,
    const std::function<void(const SheetSlice&)>& found);

// StreamSheetCells for one slice, which it reads only, so slices can be read
// side by side. Its limits are those of one sheet: the slices' cells
// together may still be too many.
WorkbookStatus StreamSheetSlice(std::span<const uint8_t> stream, const SheetSlice& slice,
    const WorkbookGlobals& globals, SheetCellSink& sink, size_t maxCells = kMaxSheetCells);

// The number an RK value packs into 32 bits: a 30-bit integer or the top of a
// double, optionally to be divided by 100.
double DecodeRk(uint32_t rk);

}  // namespace tolvane::xls
