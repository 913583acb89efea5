#include "workbook/compound/CompoundStreams.h"

#include <array>
#include <filesystem>

#include "workbook/compound/CompoundFileProbe.h"
#include "workbook/compound/CompoundReader.h"
#include "workbook/compound/GsfLibrary.h"

namespace tolvane {

namespace {

struct GObjectUnref {
    void operator()(void* object) const { Gsf()->objectUnref(object); }
};
using InputPtr = std::unique_ptr<GsfInput, GObjectUnref>;
using InfilePtr = std::unique_ptr<GsfInfile, GObjectUnref>;

struct ErrorFree {
    GError* error = nullptr;
    ~ErrorFree()
    {
        if (error)
            Gsf()->errorFree(error);
    }
};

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
bool RootEntryIsAlone(const GsfLibrary& gsf, GsfInput* file, uint64_t fileSize)
{
    constexpr uint32_t kNoEntry = 0xFFFFFFFF;
    std::array<uint8_t, 0x34> header {};
    if (fileSize < header.size() || gsf.inputSeek(file, 0, G_SEEK_SET) ||
        !gsf.inputRead(file, header.size(), header.data()))
        return false;
    const uint32_t sectorShift = ReadLe(&header[0x1E], 2);
    const uint32_t firstDirectorySector = ReadLe(&header[0x30], 4);
    if (sectorShift < 7 || sectorShift > 16)
        return false;
    const uint64_t rootOffset = (uint64_t(firstDirectorySector) + 1) << sectorShift;
    std::array<uint8_t, 0x4C> root {};
    if (rootOffset + root.size() > fileSize || gsf.inputSeek(file, gsf_off_t(rootOffset), G_SEEK_SET) ||
        !gsf.inputRead(file, root.size(), root.data()))
        return false;
    return ReadLe(&root[0x44], 4) == kNoEntry && ReadLe(&root[0x48], 4) == kNoEntry;
}

bool SameNameIgnoringCase(const char* left, const char* right)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (; *left && *right; ++left, ++right)
        if (lower(*left) != lower(*right))
            return false;
    return *left == *right;
}

// A child of the root by name, without regard to case.
InputPtr FindChild(const GsfLibrary& gsf, GsfInfile* root, const char* name)
{
    int count = gsf.infileNumChildren(root);
    for (int i = 0; i < count; ++i) {
        const char* childName = gsf.infileNameByIndex(root, i);
        if (childName && SameNameIgnoringCase(childName, name))
            return InputPtr(gsf.infileChildByIndex(root, i));
    }
    return nullptr;
}

bool IsStorage(const GsfLibrary& gsf, GsfInput* input)
{
    auto* instance = reinterpret_cast<GTypeInstance*>(input);
    return gsf.typeCheckInstanceIsA(instance, gsf.infileGetType()) &&
        gsf.infileNumChildren(reinterpret_cast<GsfInfile*>(input)) >= 0;
}

}  // namespace

struct CompoundStreams::Handles {
    // A regular file is read by our own reader; libgsf, loaded only then,
    // reads everything else, so unusual and damaged files get its answers.
    std::unique_ptr<CompoundReader> regular;
    InputPtr file;
    InfilePtr root;
    uint64_t fileSize = 0;
};

CompoundStreams::CompoundStreams(std::unique_ptr<Handles> handles) : m_handles(std::move(handles)) { }
CompoundStreams::~CompoundStreams() = default;

WorkbookStatus CompoundStreams::Open(const ByteInput& input, std::unique_ptr<CompoundStreams>& streams)
{
    streams.reset();
    if (std::unique_ptr<CompoundReader> regular = CompoundReader::OpenRegular(
            input.IsInMemory() ? CompoundBytesInMemory(input.Bytes()) : CompoundBytesOfFile(input.Name()))) {
        auto handles = std::make_unique<Handles>();
        handles->regular = std::move(regular);
        streams.reset(new CompoundStreams(std::move(handles)));
        return WorkbookStatus::Ok;
    }
    return OpenThroughLibrary(input, streams);
}

WorkbookStatus CompoundStreams::OpenThroughLibrary(const ByteInput& input, std::unique_ptr<CompoundStreams>& streams)
{
    streams.reset();
    const GsfLibrary* library = Gsf();
    if (!library)
        return WorkbookStatus::CannotOpen;
    const GsfLibrary& gsf = *library;
    auto handles = std::make_unique<Handles>();
    if (input.IsInMemory()) {
        handles->fileSize = input.Bytes().size();
        if (handles->fileSize < kCompoundFileSignature.size())
            return WorkbookStatus::NotAWorkbook;
        handles->file.reset(gsf.inputMemoryNew(reinterpret_cast<const guint8*>(input.Bytes().data()),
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
        handles->file.reset(gsf.inputStdioNew(input.Name().c_str(), &openError.error));
    }
    if (!handles->file)
        return WorkbookStatus::CannotOpen;
    GsfInput* file = handles->file.get();

    std::array<unsigned char, kCompoundFileSignature.size()> signature {};
    if (handles->fileSize < signature.size() || !gsf.inputRead(file, signature.size(), signature.data()) ||
        signature != kCompoundFileSignature)
        return WorkbookStatus::NotAWorkbook;
    if (!RootEntryIsAlone(gsf, file, handles->fileSize))
        return WorkbookStatus::Damaged;
    if (gsf.inputSeek(file, 0, G_SEEK_SET))
        return WorkbookStatus::CannotOpen;

    ErrorFree containerError;
    handles->root.reset(gsf.infileMsoleNew(file, &containerError.error));
    if (!handles->root)
        return WorkbookStatus::Damaged;
    streams.reset(new CompoundStreams(std::move(handles)));
    return WorkbookStatus::Ok;
}

bool CompoundStreams::HasStream(const char* name) const
{
    if (m_handles->regular)
        return m_handles->regular->HasStream(name);
    const GsfLibrary& gsf = *Gsf();
    InputPtr child = FindChild(gsf, m_handles->root.get(), name);
    return child && !IsStorage(gsf, child.get());
}

template <typename Buffer>
WorkbookStatus CompoundStreams::ReadInto(const char* name, Buffer& bytes, uint64_t maxBytes) const
{
    if (m_handles->regular)
        return m_handles->regular->Read(name, bytes, maxBytes);
    bytes.clear();
    const GsfLibrary& gsf = *Gsf();
    InputPtr stream = FindChild(gsf, m_handles->root.get(), name);
    if (!stream || IsStorage(gsf, stream.get()))
        return WorkbookStatus::NotAWorkbook;
    gsf_off_t size = gsf.inputSize(stream.get());
    if (size < 0)
        return WorkbookStatus::Damaged;
    if (static_cast<uint64_t>(size) > maxBytes)
        return WorkbookStatus::TooLarge;
    // A stream cannot hold more than its file; a larger size is a forged one,
    // and believing it would only allocate memory for nothing.
    if (static_cast<uint64_t>(size) > m_handles->fileSize)
        return WorkbookStatus::Damaged;
    MakeRoom(bytes, static_cast<size_t>(size));
    if (size > 0 && !gsf.inputRead(stream.get(), bytes.size(), bytes.data())) {
        bytes.clear();
        return WorkbookStatus::Damaged;
    }
    return WorkbookStatus::Ok;
}

WorkbookStatus CompoundStreams::Read(const char* name, std::vector<uint8_t>& bytes, uint64_t maxBytes) const
{
    return ReadInto(name, bytes, maxBytes);
}

WorkbookStatus CompoundStreams::Read(const char* name, ReadBuffer& bytes, uint64_t maxBytes) const
{
    return ReadInto(name, bytes, maxBytes);
}

}  // namespace tolvane
