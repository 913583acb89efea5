#include "file/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "file/FileSteps.h"
#include "file/FolderLock.h"
#include "file/FolderOf.h"
#include "file/OutputTarget.h"
#include "file/StagedFile.h"

namespace tolvane {

namespace {

Error TooLarge()
{
    return {ErrorKind::TooLarge, EFBIG};
}

}  // namespace

Result<ByteStream> ByteStream::OpenFile(const std::string& path)
{
    uint64_t size = 0;
    Result<NativeHandle> handle = OpenRegularForReading(path, size);
    if (!handle)
        return handle.error();
    ByteStream stream;
    stream.m_size = size;
    stream.m_handle = *handle;
    return stream;
}

ByteStream ByteStream::OverBytes(std::string_view bytes)
{
    ByteStream stream;
    stream.m_bytes = bytes;
    stream.m_size = bytes.size();
    return stream;
}

ByteStream::ByteStream(ByteStream&& other) noexcept
    : m_handle(std::exchange(other.m_handle, kNoHandle)), m_bytes(other.m_bytes), m_at(other.m_at),
      m_size(other.m_size)
{
}

ByteStream& ByteStream::operator=(ByteStream&& other) noexcept
{
    if (this != &other) {
        CloseNative(m_handle);
        m_handle = std::exchange(other.m_handle, kNoHandle);
        m_bytes = other.m_bytes;
        m_at = other.m_at;
        m_size = other.m_size;
    }
    return *this;
}

ByteStream::~ByteStream()
{
    CloseNative(m_handle);
}

Result<size_t> ByteStream::Read(char* into, size_t size)
{
    if (m_handle == kNoHandle) {
        const size_t got = std::min(size, m_bytes.size() - m_at);
        std::copy_n(m_bytes.data() + m_at, got, into);
        m_at += got;
        return got;
    }
    return ReadNative(m_handle, into, size);
}

Result<std::string> ByteStream::ReadRest(uint64_t maxBytes)
{
    if (m_size && *m_size > maxBytes)
        return TooLarge();
    std::string bytes;
    if (m_size) {
        // What the size says comes in one read, straight into the result;
        // only a file that has grown since is read on below.
        bytes.resize(static_cast<size_t>(*m_size));
        const Result<size_t> got = Read(bytes.data(), bytes.size());
        if (!got)
            return got.error();
        if (*got < bytes.size()) {
            bytes.resize(*got);
            return bytes;
        }
    }
    char buffer[65536];
    for (;;) {
        const Result<size_t> got = Read(buffer, sizeof buffer);
        if (!got)
            return got.error();
        if (*got == 0)
            return bytes;
        // A file that grows while it is read is cut off by the cap all the same.
        if (bytes.size() + *got > maxBytes)
            return TooLarge();
        bytes.append(buffer, *got);
    }
}

bool ByteStream::Rewind()
{
    if (m_handle == kNoHandle) {
        m_at = 0;
        return true;
    }
    return RewindNative(m_handle);
}

ByteInput ByteInput::InMemory(std::string_view bytes, std::string name)
{
    ByteInput input(std::move(name));
    input.m_bytes = bytes;
    input.m_inMemory = true;
    return input;
}

Result<ByteStream> ByteInput::Open() const
{
    if (m_inMemory)
        return ByteStream::OverBytes(m_bytes);
    return ByteStream::OpenFile(m_name);
}

Result<std::string> ReadFileBytes(const ByteInput& input, uint64_t maxBytes)
{
    Result<ByteStream> stream = input.Open();
    if (!stream)
        return stream.error();
    return stream->ReadRest(maxBytes);
}

bool CanOpenForReading(const std::string& path)
{
    return ByteStream::OpenFile(path).has_value();
}

Result<void> WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    // The next write into the folder would take such a file for its own.
    if (HasReservedFileName(path))
        return Error {ErrorKind::ReservedName};
    if (Result<void> problem = CheckReplaceable(path); !problem)
        return problem;
    const std::string folder = FolderOf(path);
    FolderLock lock(folder);
    if (!lock.Status())
        return lock.Status();
    RemoveStaleStagedFiles(lock);
    if (Result<void> reached = ReachFileStep(FileStep::Locked, path); !reached)
        return reached;
    StagedFile file(lock);
    if (Result<void> written = file.Write(path, bytes); !written)
        return written;
    if (Result<void> placed = file.PutInPlace(); !placed)
        return placed;
    SyncFolder(folder);
    return {};
}

}  // namespace tolvane
