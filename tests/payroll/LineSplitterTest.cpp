#include "payroll/LineSplitter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tolvane {
namespace {

// Writes down what reaches it, "#" for a long line, and stops after `stopAfter` calls.
class RecordingSink final : public LineSink {
public:
    explicit RecordingSink(size_t stopAfter = SIZE_MAX) : m_stopAfter(stopAfter) { }

    bool OnLine(std::string_view line) override { return Note(std::string(line)); }
    bool OnLongLine() override { return Note("#"); }

    std::vector<std::string> seen;

private:
    bool Note(std::string what)
    {
        seen.push_back(std::move(what));
        return seen.size() < m_stopAfter;
    }
    size_t m_stopAfter;
};

// `count` short lines "0", "1", ... each ended by LF.
std::string Numbered(size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += std::to_string(i) + "\n";
    return text;
}

// Lines go to the sink a batch at a time: whatever stands between them and
// wherever the pieces are cut, they arrive in order, and a sink that stops
// gets nothing after.
TEST(LineSplitter, HandsOverEveryLineInOrderWhateverCutsTheBatches)
{
    const std::string longLine(kMaxLineBytes + 1, 'x');
    std::string source = Numbered(kMostLinesAtOnce + 3) + longLine + "\r\n" + "after\r\n\n" + "last";
    std::vector<std::string> expected;
    for (size_t i = 0; i < kMostLinesAtOnce + 3; ++i)
        expected.push_back(std::to_string(i));
    expected.insert(expected.end(), {"#", "after", "", "last"});

    for (const size_t piece : {size_t {1}, size_t {7}, size_t {4096}, source.size()}) {
        SCOPED_TRACE(piece);
        RecordingSink sink;
        LineSplitter splitter(sink);
        for (size_t at = 0; at < source.size(); at += piece)
            ASSERT_TRUE(splitter.Feed(std::string_view(source).substr(at, piece)));
        EXPECT_TRUE(splitter.Finish());
        EXPECT_EQ(sink.seen, expected);
    }

    for (const size_t stop : {size_t {1}, kMostLinesAtOnce - 1, kMostLinesAtOnce, kMostLinesAtOnce + 4}) {
        SCOPED_TRACE(stop);
        RecordingSink sink(stop);
        ReadTextLines(source, sink);
        EXPECT_EQ(sink.seen, std::vector<std::string>(expected.begin(), expected.begin() + stop));
    }
}

}  // namespace
}  // namespace tolvane
