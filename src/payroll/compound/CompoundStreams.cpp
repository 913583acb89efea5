#include "payroll/compound/CompoundStreams.h"

#include <array>
#include <filesystem>
#include <mutex>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include "payroll/compound/CompoundFileProbe.h"

namespace tolvane {

namespace {

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
using InputPtr = std::unique_ptr<GsfInput, GObjectUnref>;
using InfilePtr = std::unique_ptr<GsfInfile, GObjectUnref>;

struct ErrorFree {
    GError* error = nullptr;
    ~ErrorFree()
    {
        if (error)
            g_error_free(error);
    }
};

void IgnoreLogMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) { }

// libgsf logs its complaints about a broken container on stderr; the status
// returned here already tells the caller, so they are silenced.
void InitGsfOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING);
        for (const char* domain : {"libgsf", "libgsf:msole"})
            g_log_set_handler(domain, levels, IgnoreLogMessage, nullptr);
    });
}

uint32_t ReadLe(const uint8_t* bytes, size_t count)
{
    uint32_t value = 0;
    for (size_t i = count; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

// The root entry of every well-formed compound file has no siblings. libgsf
// accepts one that has them but never frees the entries it makes for them,
// so such a file is refused before libgsf sees it.
bool RootEntryIsAlone(GsfInput* file, uint64_t fileSize)
{
    constexpr uint32_t kNoEntry = 0xFFFFFFFF;
    std::array<uint8_t, 0x34> header {};
    if (fileSize < header.size() || gsf_input_seek(file, 0, G_SEEK_SET) ||
        !gsf_input_read(file, header.size(), header.data()))
        return false;
    const uint32_t sectorShift = ReadLe(&header[0x1E], 2);
    const uint32_t firstDirectorySector = ReadLe(&header[0x30], 4);
    if (sectorShift < 7 || sectorShift > 16)
        return false;
    const uint64_t rootOffset = (uint64_t(firstDirectorySector) + 1) << sectorShift;
    std::array<uint8_t, 0x4C> root {};
    if (rootOffset + root.size() > fileSize || gsf_input_seek(file, gsf_off_t(rootOffset), G_SEEK_SET) ||
        !gsf_input_read(file, root.size(), root.data()))
        return false;
    return ReadLe(&root[0x44], 4) == kNoEntry && ReadLe(&root[0x48], 4) == kNoEntry;
}

// A child of the root by name, without regard to case.
InputPtr FindChild(GsfInfile* root, const char* name)
{
    int count = gsf_infile_num_children(root);
    for (int i = 0; i < count; ++i) {
        const char* childName = gsf_infile_name_by_index(root, i);
        if (childName && g_ascii_strcasecmp(childName, name) == 0)
            return InputPtr(gsf_infile_child_by_index(root, i));
    }
    return nullptr;
}

bool IsStorage(GsfInput* input)
{
    return GSF_IS_INFILE(input) && gsf_infile_num_children(GSF_INFILE(input)) >= 0;
}

}  // namespace

struct CompoundStreams::Handles {
    InputPtr file;
    InfilePtr root;
    uint64_t fileSize = 0;
};

CompoundStreams::CompoundStreams(std::unique_ptr<Handles> handles) : m_handles(std::move(handles)) { }
CompoundStreams::~CompoundStreams() = default;

WorkbookStatus CompoundStreams::Open(const ByteInput& input, std::unique_ptr<CompoundStreams>& streams)
{
    streams.reset();
    auto handles = std::make_unique<Handles>();
    InitGsfOnce();
    if (input.IsInMemory()) {
        handles->fileSize = input.Bytes().size();
        if (handles->fileSize < kCompoundFileSignature.size())
            return WorkbookStatus::NotAWorkbook;
        handles->file.reset(gsf_input_memory_new(reinterpret_cast<const guint8*>(input.Bytes().data()),
            gsf_off_t(handles->fileSize), FALSE));
    } else {
        std::error_code ec;
        // Only a regular file: a folder cannot be read, and a pipe or device could
        // block for ever.
        if (!std::filesystem::is_regular_file(input.Name(), ec))
            return WorkbookStatus::CannotOpen;
        handles->fileSize = std::filesystem::file_size(input.Name(), ec);
        if (ec)
            return WorkbookStatus::CannotOpen;
        ErrorFree openError;
        handles->file.reset(gsf_input_stdio_new(input.Name().c_str(), &openError.error));
    }
    if (!handles->file)
        return WorkbookStatus::CannotOpen;
    GsfInput* file = handles->file.get();

    std::array<unsigned char, kCompoundFileSignature.size()> signature {};
    if (handles->fileSize < signature.size() || !gsf_input_read(file, signature.size(), signature.data()) ||
        signature != kCompoundFileSignature)
        return WorkbookStatus::NotAWorkbook;
    if (!RootEntryIsAlone(file, handles->fileSize))
        return WorkbookStatus::Damaged;
    if (gsf_input_seek(file, 0, G_SEEK_SET))
        return WorkbookStatus::CannotOpen;

    ErrorFree containerError;
    handles->root.reset(gsf_infile_msole_new(file, &containerError.error));
    if (!handles->root)
        return WorkbookStatus::Damaged;
    streams.reset(new CompoundStreams(std::move(handles)));
    return WorkbookStatus::Ok;
}

bool CompoundStreams::HasStream(const char* name) const
{
    InputPtr child = FindChild(m_handles->root.get(), name);
    return child && !IsStorage(child.get());
}

WorkbookStatus CompoundStreams::Read(const char* name, std::vector<uint8_t>& bytes, uint64_t maxBytes) const
{
    bytes.clear();
    InputPtr stream = FindChild(m_handles->root.get(), name);
    if (!stream || IsStorage(stream.get()))
        return WorkbookStatus::NotAWorkbook;
    gsf_off_t size = gsf_input_size(stream.get());
    if (size < 0)
        return WorkbookStatus::Damaged;
    if (static_cast<uint64_t>(size) > maxBytes)
        return WorkbookStatus::TooLarge;
    // A stream cannot hold more than its file; a larger size is a forged one,
    // and believing it would only allocate memory for nothing.
    if (static_cast<uint64_t>(size) > m_handles->fileSize)
        return WorkbookStatus::Damaged;
    bytes.resize(static_cast<size_t>(size));
    if (size > 0 && !gsf_input_read(stream.get(), bytes.size(), bytes.data())) {
        bytes.clear();
        return WorkbookStatus::Damaged;
    }
    return WorkbookStatus::Ok;
}

}  // namespace tolvane
