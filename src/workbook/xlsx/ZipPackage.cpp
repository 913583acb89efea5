#include "workbook/xlsx/ZipPackage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <zip.h>

#include "workbook/compound/CompoundFileProbe.h"
#include "workbook/xlsx/EncryptedPackage.h"

namespace tolvane {

namespace {

WorkbookStatus StatusOfZipError(int code)
{
    switch (code) {
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_ENCRNOTSUPP:
        return WorkbookStatus::PasswordProtected;
    case ZIP_ER_MEMORY:
        return WorkbookStatus::TooLarge;
    default:
        return WorkbookStatus::Damaged;
    }
}

// The form a part name is looked up by: zip entries written on Windows may use
// "\\" between folders, and part names do not tell case apart.
std::string NormalizedPartName(std::string_view name)
{
    std::string normal(name);
    for (char& c : normal) {
        if (c == '\\')
            c = '/';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (normal.starts_with('/'))
        normal.erase(0, 1);
    return normal;
}

bool StartsWithLocalHeader(ByteStream& stream)
{
    char magic[4];
    return stream.Rewind() && stream.Read(magic, 4).value_or(0) == 4 &&
        std::memcmp(magic, "PK\x03\x04", 4) == 0;
}

// libzip reads a file by its path, and bytes in memory through a buffer source.
zip* OpenArchive(const ByteInput& input, int& error)
{
    if (!input.IsInMemory())
        return zip_open(input.Name().c_str(), ZIP_RDONLY, &error);
    zip_error_t sourceError;
    zip_error_init(&sourceError);
    zip_source_t* source =
        zip_source_buffer_create(input.Bytes().data(), input.Bytes().size(), 0, &sourceError);
    zip* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &sourceError) : nullptr;
    if (!archive) {
        error = zip_error_code_zip(&sourceError);
        zip_source_free(source);
    }
    zip_error_fini(&sourceError);
    return archive;
}

// Large pieces: the XML parser rescans an unfinished token with each one.
// A small part gets a piece of its own size (and one byte to see its
// end), not yet touched, so reading the little parts of a package costs
// no pages; the floor keeps an entry that understates its size from
// coming in crumbs.
constexpr uint64_t kLargestPiece = 4 << 20;
constexpr uint64_t kSmallestPiece = 64 << 10;

WorkbookStatus ReadEntry(
    zip* archive, zip_uint64_t index, const ZipPackage::ChunkSink& sink, uint64_t maxBytes)
{
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat_index(archive, index, 0, &info) != 0)
        return WorkbookStatus::Damaged;
    if ((info.valid & ZIP_STAT_ENCRYPTION_METHOD) && info.encryption_method != ZIP_EM_NONE)
        return WorkbookStatus::PasswordProtected;
    if ((info.valid & ZIP_STAT_SIZE) && info.size > maxBytes)
        return WorkbookStatus::TooLarge;

    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file)
        return StatusOfZipError(zip_error_code_zip(zip_get_error(archive)));

    WorkbookStatus status = WorkbookStatus::Ok;
    uint64_t total = 0;
    const uint64_t pieceBytes = (info.valid & ZIP_STAT_SIZE)
        ? std::clamp<uint64_t>(info.size + 1, kSmallestPiece, kLargestPiece)
        : kLargestPiece;
    const std::unique_ptr<char[]> buffer(new char[pieceBytes]);
    for (;;) {
        const zip_int64_t got = zip_fread(file, buffer.get(), pieceBytes);
        if (got < 0) {
            status = StatusOfZipError(zip_error_code_zip(zip_file_get_error(file)));
            break;
        }
        if (got == 0)
            break;
        total += uint64_t(got);
        if (total > maxBytes) {
            status = WorkbookStatus::TooLarge;
            break;
        }
        status = sink(std::string_view(buffer.get(), size_t(got)));
        if (status != WorkbookStatus::Ok)
            break;
    }
    zip_fclose(file);
    return status;
}

}  // namespace

ZipPackage::ZipPackage() = default;

ZipPackage::~ZipPackage()
{
    if (m_archive)
        zip_discard(m_archive);  // read-only: never writes back
}

WorkbookStatus ZipPackage::IndexEntries()
{
    const auto add = [this](uint64_t i, std::string_view name) {
        const std::string normal = NormalizedPartName(name);
        // Folder entries hold no part; two entries of one name: no reader can tell which is the part.
        return normal.empty() || normal.ends_with('/') || m_entries.emplace(normal, i).second;
    };
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    if (count < 0)
        return WorkbookStatus::Damaged;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(m_archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!name || !add(uint64_t(i), name))
            return WorkbookStatus::Damaged;
    }
    return WorkbookStatus::Ok;
}

WorkbookStatus ZipPackage::Open(const ByteInput& input, std::unique_ptr<ZipPackage>& package)
{
    package.reset();
    // Only a regular file (or bytes in memory): a pipe or device could block for ever.
    Result<ByteStream> file = input.Open();
    if (!file || !file->Size())
        return WorkbookStatus::CannotOpen;

    std::unique_ptr<ZipPackage> opened(new ZipPackage);
    switch (ProbeCompoundFile(*file)) {
    case CompoundFileKind::EncryptedPackage: {
        std::vector<uint8_t> decrypted;
        if (const WorkbookStatus status = DecryptPackageFile(input, decrypted); status != WorkbookStatus::Ok)
            return status;
        return OpenBytes(std::move(decrypted), package);
    }
    case CompoundFileKind::Compound:
        return WorkbookStatus::NotAWorkbook;
    case CompoundFileKind::NotCompound:
        break;
    }

    {
        // No ZIP_CHECKCONS: its header comparisons refuse packages spreadsheet programs
        // open, and every entry is still checked as it is read (CRC, inflated bytes).
        int error = 0;
        opened->m_archive = OpenArchive(input, error);
        if (!opened->m_archive) {
            switch (error) {
            case ZIP_ER_OPEN:
            case ZIP_ER_READ:
                return WorkbookStatus::CannotOpen;
            case ZIP_ER_NOENT:
                // The file was opened above; libzip says "no such entry" for a directory
                // whose sizes or offsets read 0xFFFFFFFF without the zip64 fields they call for.
                return WorkbookStatus::Damaged;
            case ZIP_ER_NOZIP:
                // A zip that lost its end (a broken download) still starts like one.
                return StartsWithLocalHeader(*file) ? WorkbookStatus::Damaged : WorkbookStatus::NotAWorkbook;
            default:
                return StatusOfZipError(error);
            }
        }
    }
    if (const WorkbookStatus status = opened->IndexEntries(); status != WorkbookStatus::Ok)
        return status;
    package = std::move(opened);
    return WorkbookStatus::Ok;
}

WorkbookStatus ZipPackage::OpenBytes(std::vector<uint8_t> bytes, std::unique_ptr<ZipPackage>& package)
{
    package.reset();
    std::unique_ptr<ZipPackage> opened(new ZipPackage);
    opened->m_bytes = std::move(bytes);
    {
        const std::string_view held(
            reinterpret_cast<const char*>(opened->m_bytes.data()), opened->m_bytes.size());
        int error = 0;
        opened->m_archive = OpenArchive(ByteInput::InMemory(held), error);
        // These bytes came out of an encrypted workbook, so they were meant to be a zip.
        if (!opened->m_archive)
            return error == ZIP_ER_NOZIP ? WorkbookStatus::Damaged : StatusOfZipError(error);
    }
    if (const WorkbookStatus status = opened->IndexEntries(); status != WorkbookStatus::Ok)
        return status;
    package = std::move(opened);
    return WorkbookStatus::Ok;
}

int64_t ZipPackage::Locate(const std::string& entry) const
{
    const auto found = m_entries.find(NormalizedPartName(entry));
    return found == m_entries.end() ? -1 : int64_t(found->second);
}

bool ZipPackage::Contains(const std::string& entry) const
{
    return Locate(entry) >= 0;
}

WorkbookStatus ZipPackage::Read(const std::string& entry, const ChunkSink& sink, uint64_t maxBytes) const
{
    const int64_t index = Locate(entry);
    if (index < 0)
        return WorkbookStatus::Damaged;
    return ReadEntry(m_archive, zip_uint64_t(index), sink, maxBytes);
}

}  // namespace tolvane
