#pragma once

namespace tolvane {

// How opening or reading a workbook went; the containers below the readers
// report in it too.
enum class WorkbookStatus {
    Ok,
    CannotOpen,         // missing, unreadable, a folder
    NotAWorkbook,       // not a zip / not a compound file / no workbook part or stream
    Damaged,            // the container or its parts cannot be read
    PasswordProtected,  // encrypted workbook
    TooLarge,           // an entry or sheet beyond the sane limits (a zip bomb)
    TooOld,             // an Excel 2.x to 4.0 file, from before the compound-file workbooks
    UnknownCodePage,    // texts in a code page no converter here reads
    LibraryMissing,     // a library the reader needs for this workbook cannot be loaded
};

}  // namespace tolvane
