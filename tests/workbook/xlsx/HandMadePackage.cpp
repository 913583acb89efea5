#include "HandMadePackage.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <zip.h>

namespace tolvane::test {

namespace {

uint32_t Le(const std::string& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + size_t(i)));
    return value;
}

// Sets the "encrypted" flag of entry `name` in its local and central headers.
// For a libzip built without a crypto library (the Windows one): a reader
// must refuse the entry on the flag alone.
void FlagEncrypted(const std::string& path, const std::string& name)
{
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t end = bytes.rfind(std::string("PK\5\6", 4));
    if (end == std::string::npos)
        throw std::runtime_error("no end of central directory");
    size_t at = Le(bytes, end + 16, 4);
    for (uint32_t entry = 0, count = Le(bytes, end + 10, 2); entry < count; ++entry) {
        const size_t nameLength = Le(bytes, at + 28, 2);
        const size_t next = at + 46 + nameLength + Le(bytes, at + 30, 2) + Le(bytes, at + 32, 2);
        if (bytes.compare(at + 46, nameLength, name) == 0) {
            bytes.at(at + 8) = static_cast<char>(bytes.at(at + 8) | 1);
            const size_t local = Le(bytes, at + 42, 4);
            bytes.at(local + 6) = static_cast<char>(bytes.at(local + 6) | 1);
        }
        at = next;
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace

void WriteZip(const std::string& path, const Parts& parts, const std::string& encryptPart)
{
    // A real AES entry where libzip can write one (Linux); the Windows libzip
    // is built without a crypto library.
    const bool realEncryption = zip_encryption_method_supported(ZIP_EM_AES_256, 1) != 0;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("zip_open failed");
    for (const auto& [name, content] : parts) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0)
            throw std::runtime_error("zip_file_add failed");
        // Without libzip's encryption the entry is stored and only flagged.
        const bool flagOnly = name == encryptPart && !realEncryption;
        zip_set_file_compression(archive, zip_uint64_t(index), flagOnly ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 1);
        if (name == encryptPart && realEncryption &&
            zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, "secret") != 0)
            throw std::runtime_error("zip_file_set_encryption failed");
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error(zip_strerror(archive));
    if (!encryptPart.empty() && !realEncryption)
        FlagEncrypted(path, encryptPart);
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
