#include "HandMadePackage.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <zip.h>

namespace tolvane::test {

void WriteZip(const std::string& path, const Parts& parts, const std::string& encryptPart)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("zip_open failed");
    for (const auto& [name, content] : parts) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0)
            throw std::runtime_error("zip_file_add failed");
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
        if (name == encryptPart &&
            zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, "secret") != 0)
            throw std::runtime_error("zip_file_set_encryption failed");
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error(zip_strerror(archive));
}

Parts MinimalWorkbook(const WorkbookParts& workbook)
{
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    Parts parts;
    parts["_rels/.rels"] =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        rel +
        "/officeDocument\" Target=\"xl/workbook.xml\"/>"
        "</Relationships>";
    parts["xl/workbook.xml"] = "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><workbookPr " +
        workbook.workbookPr +
        "/><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>"
        "</sheets>" +
        workbook.workbookExtensions + "</workbook>";
    std::string rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    if (!workbook.sharedStrings.empty()) {
        rels += "<Relationship Id=\"rId2\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        std::string table = "<sst xmlns=\"" + main + "\">";
        for (const std::string& item : workbook.sharedStrings)
            table += "<si>" + item + "</si>";
        parts["xl/sharedStrings.xml"] = table + "</sst>";
    }
    if (!workbook.styles.empty()) {
        rels += "<Relationship Id=\"rId3\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>";
        parts["xl/styles.xml"] = "<styleSheet xmlns=\"" + main + "\">" + workbook.styles + "</styleSheet>";
    }
    parts["xl/_rels/workbook.xml.rels"] = rels + "</Relationships>";
    parts["xl/worksheets/sheet1.xml"] =
        "<worksheet xmlns=\"" + main + "\"><sheetData>" + workbook.sheetData + "</sheetData></worksheet>";
    return parts;
}

SheetRead ReadFirstSheet(const ByteInput& input)
{
    SheetRead read;
    auto source = MakeXlsxReader();
    read.status = source->Open(input);
    if (read.status == WorkbookStatus::Ok)
        read.status = source->ReadSheet(0, read.cells);
    return read;
}

}  // namespace tolvane::test
