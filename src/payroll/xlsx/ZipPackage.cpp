#include "payroll/xlsx/ZipPackage.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <cstring>

#include "payroll/compound/CompoundFileProbe.h"
#include "payroll/xlsx/EncryptedPackage.h"

namespace tolvane {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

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

bool StartsWithLocalHeader(std::FILE* file)
{
    std::rewind(file);
    char magic[4];
    return std::fread(magic, 1, 4, file) == 4 && std::memcmp(magic, "PK\x03\x04", 4) == 0;
}

}  // namespace

ZipPackage::~ZipPackage()
{
    if (m_archive)
        zip_discard(m_archive);  // read-only: never writes back
}

WorkbookStatus ZipPackage::IndexEntries()
{
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    if (count < 0)
        return WorkbookStatus::Damaged;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(m_archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!name)
            return WorkbookStatus::Damaged;
        const std::string normal = NormalizedPartName(name);
        if (normal.empty() || normal.ends_with('/'))
            continue;  // folder entries hold no part
        // Two entries of one name: no reader can tell which is the part.
        if (!m_entries.emplace(normal, zip_uint64_t(i)).second)
            return WorkbookStatus::Damaged;
    }
    return WorkbookStatus::Ok;
}

WorkbookStatus ZipPackage::Open(const std::string& path, std::unique_ptr<ZipPackage>& package)
{
    package.reset();
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return WorkbookStatus::CannotOpen;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return WorkbookStatus::CannotOpen;

    switch (ProbeCompoundFile(file.get())) {
    case CompoundFileKind::EncryptedPackage: {
        file.reset();
        std::vector<uint8_t> decrypted;
        if (const WorkbookStatus status = DecryptPackageFile(path, decrypted); status != WorkbookStatus::Ok)
            return status;
        return OpenBytes(std::move(decrypted), package);
    }
    case CompoundFileKind::Compound:
        return WorkbookStatus::NotAWorkbook;
    case CompoundFileKind::NotCompound:
        break;
    }

    // No ZIP_CHECKCONS: its header comparisons refuse packages spreadsheet programs
    // open, and every entry is still checked as it is read (CRC, inflated bytes).
    int error = 0;
    zip* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) {
        switch (error) {
        case ZIP_ER_OPEN:
        case ZIP_ER_NOENT:
        case ZIP_ER_READ:
            return WorkbookStatus::CannotOpen;
        case ZIP_ER_NOZIP:
            // A zip that lost its end (a broken download) still starts like one.
            return StartsWithLocalHeader(file.get()) ? WorkbookStatus::Damaged : WorkbookStatus::NotAWorkbook;
        default:
            return StatusOfZipError(error);
        }
    }
    std::unique_ptr<ZipPackage> opened(new ZipPackage);
    opened->m_archive = archive;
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
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(opened->m_bytes.data(), opened->m_bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return WorkbookStatus::TooLarge;
    }
    opened->m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (!opened->m_archive) {
        zip_source_free(source);
        return code == ZIP_ER_NOZIP ? WorkbookStatus::Damaged : StatusOfZipError(code);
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

    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat_index(m_archive, zip_uint64_t(index), 0, &info) != 0)
        return WorkbookStatus::Damaged;
    if ((info.valid & ZIP_STAT_ENCRYPTION_METHOD) && info.encryption_method != ZIP_EM_NONE)
        return WorkbookStatus::PasswordProtected;
    if ((info.valid & ZIP_STAT_SIZE) && info.size > maxBytes)
        return WorkbookStatus::TooLarge;

    zip_file_t* file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!file)
        return StatusOfZipError(zip_error_code_zip(zip_get_error(m_archive)));

    WorkbookStatus status = WorkbookStatus::Ok;
    uint64_t total = 0;
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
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
        status = sink(std::string_view(buffer, size_t(got)));
        if (status != WorkbookStatus::Ok)
            break;
    }
    zip_fclose(file);
    return status;
}

}  // namespace tolvane
