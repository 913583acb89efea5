// How often the encoding of a payroll source without a byte-order mark is
// chosen wrongly, in both directions: generated sources whose names are GB2312
// characters, written in GBK and in UTF-8, each put to the detector. Not a
// benchmark of time and not a test: it prints its figures.
//
//   encoding_choice_rate [SOURCES]     (default 100000 a kind)

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "text/GbkConvert.h"
#include "text/SourceEncoding.h"

namespace {

using tolvane::SourceEncoding;

// The characters of GB2312 level 1 (GBK lead B0-D7) or level 2 (D8-F7), as UTF-8.
std::vector<std::string> Characters(unsigned firstLead, unsigned lastLead)
{
    std::vector<std::string> characters;
    for (unsigned lead = firstLead; lead <= lastLead; ++lead) {
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
            const char cell[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = tolvane::GbkToUtf8(std::string_view(cell, 2));
            if (utf8.size() == 3 && utf8 != "\xEF\xBF\xBD")
                characters.push_back(utf8);
        }
    }
    return characters;
}

struct Misreads {
    long gbkAsUtf8 = 0;  // GBK sources read as UTF-8
    long gbkUndecided = 0;
    long utf8AsGbk = 0;  // UTF-8 sources read as GBK, undecided or not
    long utf8Undecided = 0;
    long sources = 0;
};

void Count(Misreads& misreads, const std::string& utf8Source)
{
    ++misreads.sources;
    const tolvane::EncodingChoice asGbk = tolvane::DecideTextEncoding(tolvane::Utf8ToGbk(utf8Source));
    misreads.gbkAsUtf8 += asGbk.encoding != SourceEncoding::Gbk;
    misreads.gbkUndecided += asGbk.undecided;
    const tolvane::EncodingChoice asUtf8 = tolvane::DecideTextEncoding(utf8Source);
    misreads.utf8AsGbk += asUtf8.encoding != SourceEncoding::Utf8;
    misreads.utf8Undecided += asUtf8.undecided;
}

void Print(const char* what, const Misreads& m)
{
    const double n = static_cast<double>(m.sources);
    std::printf("%-46s %9ld  GBK as UTF-8 %6ld (%.4f %%)  UTF-8 as GBK %6ld (%.4f %%, %ld undecided)  GBK "
                "undecided %ld\n",
        what, m.sources, m.gbkAsUtf8, 100.0 * static_cast<double>(m.gbkAsUtf8) / n, m.utf8AsGbk,
        100.0 * static_cast<double>(m.utf8AsGbk) / n, m.utf8Undecided, m.gbkUndecided);
}

}  // namespace

int main(int argc, char** argv)
{
    const long sources = argc > 1 ? std::atol(argv[1]) : 100000;
    const std::vector<std::string> level1 = Characters(0xB0, 0xD7);
    const std::vector<std::string> level2 = Characters(0xD8, 0xF7);
    std::printf("GB2312 level 1: %zu characters, level 2: %zu\n", level1.size(), level2.size());

    std::mt19937_64 random(20240305);
    const auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    };
    // A name of two or three characters of level 1 with odds 85 in 100, and
    // else of level 2: each character on its own, or the whole name.
    bool levelByName = false;
    const auto name = [&] {
        std::string text;
        const int length = std::uniform_int_distribution<int>(2, 3)(random);
        bool firstLevel = std::uniform_int_distribution<int>(1, 100)(random) <= 85;
        for (int i = 0; i < length; ++i) {
            text += firstLevel ? pick(level1) : pick(level2);
            if (!levelByName)
                firstLevel = std::uniform_int_distribution<int>(1, 100)(random) <= 85;
        }
        return text;
    };
    const auto record = [&](const std::string& who) {
        std::string account = "62";
        const int digits = std::uniform_int_distribution<int>(14, 17)(random);
        for (int i = 0; i < digits; ++i)
            account += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(random));
        const int cents = std::uniform_int_distribution<int>(100, 5000000)(random);
        return account + "~|" + who + "~|" + std::to_string(cents / 100) + "." +
            std::to_string(cents % 100 / 10) + std::to_string(cents % 10) + "\r\n";
    };

    for (const bool byName : {false, true}) {
        levelByName = byName;
        for (const int records : {1, 2}) {
            Misreads misreads;
            for (long i = 0; i < sources; ++i) {
                std::string source;
                for (int r = 0; r < records; ++r)
                    source += record(name());
                Count(misreads, source);
            }
            const std::string what = std::string(records == 1 ? "one record" : "two records") +
                (byName ? ", level by name" : ", level by character");
            Print(what.c_str(), misreads);
        }
    }

    // Every two-character name of level 1 x level 1, one record each.
    Misreads everyPair;
    for (const std::string& first : level1)
        for (const std::string& second : level1)
            Count(everyPair, "6228480012345678~|" + first + second + "~|1500.00\r\n");
    Print("one record, every name of level 1 x level 1", everyPair);

    // 375,000 two-character names of GB2312 x GB2312, both levels alike.
    std::vector<std::string> all = level1;
    all.insert(all.end(), level2.begin(), level2.end());
    Misreads randomPairs;
    for (long i = 0; i < 375000; ++i)
        Count(randomPairs, "6228480012345678~|" + pick(all) + pick(all) + "~|1500.00\r\n");
    Print("one record, 375,000 names of GB2312 x GB2312", randomPairs);
    return 0;
}
