#include "payroll/LineSplitter.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace tolvane {

bool LineSplitter::Deliver(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    m_stopped = !m_sink.OnLine(line);
    return !m_stopped;
}

bool LineSplitter::Feed(std::string_view bytes)
{
    while (!m_stopped) {
        const void* found = std::memchr(bytes.data(), '\n', bytes.size());
        if (!found) {
            m_pending.append(bytes);
            return true;
        }
        const size_t length = static_cast<size_t>(static_cast<const char*>(found) - bytes.data());
        bool go;
        if (m_pending.empty()) {
            go = Deliver(bytes.substr(0, length));
        } else {
            m_pending.append(bytes.substr(0, length));
            go = Deliver(m_pending);
            m_pending.clear();
        }
        bytes.remove_prefix(length + 1);
        if (!go)
            break;
    }
    return false;
}

bool LineSplitter::Finish()
{
    if (m_stopped || m_pending.empty())
        return !m_stopped;
    // A CR at the very end of the data has no LF after it and stays, as in text mode.
    m_stopped = !m_sink.OnLine(m_pending);
    m_pending.clear();
    return !m_stopped;
}

void ReadFileLines(const std::string& path, LineSink& sink)
{
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return;
    struct stat info { };
    if (fstat(fileno(file.get()), &info) != 0 || S_ISDIR(info.st_mode))
        return;
    if (S_ISREG(info.st_mode))
        sink.OnSourceSize(static_cast<uint64_t>(info.st_size));

    LineSplitter splitter(sink);
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (got > 0 && !splitter.Feed(std::string_view(buffer.data(), got)))
            return;
        if (got < buffer.size()) {
            if (std::ferror(file.get()))
                return;  // a line cut short by a failing device is not handed on
            break;
        }
    }
    splitter.Finish();
}

void ReadTextLines(std::string_view text, LineSink& sink)
{
    sink.OnSourceSize(text.size());
    LineSplitter splitter(sink);
    if (splitter.Feed(text))
        splitter.Finish();
}

}  // namespace tolvane
