#include "cli/JsonText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "text/GbkLiteral.h"

namespace tolvane::cli {

namespace {

std::string LibraryDump(const nlohmann::ordered_json& value)
{
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Every text the writer may meet must come out as the library writes it:
// escapes, control characters, and bytes that are no UTF-8.
TEST(JsonTextTest, StringsAsTheLibraryWritesThem)
{
    const std::string texts[] = {
        "",
        "plain",
        "张三丰",
        "quote \" and backslash \\",
        std::string("tab\tnew line\ncarriage\rbell\a nul\0 unit\x1f del\x7f", 41),
        "\xF0\x9F\x98\x80 four bytes",
        "\xC0\xAF overlong",
        "\xE0\x80\xAF overlong three",
        "\xED\xA0\x80 surrogate",
        "\xF4\x90\x80\x80 past the last code point",
        "\xE5\xBC cut short",
        "\x80 lone continuation",
        "\xFF\xFE",
    };
    for (const std::string& text : texts) {
        JsonText json;
        json.Value(text);
        EXPECT_EQ(json.Text(), LibraryDump(text)) << text;
    }
}

TEST(JsonTextTest, NumbersFlagsAndNestingAsTheLibraryWritesThem)
{
    JsonText json;
    json.BeginObject();
    json.Key("min");
    json.Value(std::numeric_limits<int64_t>::min());
    json.Key("max");
    json.Value(std::numeric_limits<int64_t>::max());
    json.Key("zero");
    json.Value(int64_t {0});
    json.Key("yes");
    json.Value(true);
    json.Key("no");
    json.Value(false);
    json.Key("empty");
    json.BeginArray();
    json.EndArray();
    json.Key("list");
    json.BeginArray();
    json.BeginObject();
    json.EndObject();
    json.Value("a");
    json.Value(int64_t {-1});
    json.EndArray();
    json.Key("last");
    json.Value("z");
    json.EndObject();

    const nlohmann::ordered_json expected = {
        {"min", std::numeric_limits<int64_t>::min()},
        {"max", std::numeric_limits<int64_t>::max()},
        {"zero", 0},
        {"yes", true},
        {"no", false},
        {"empty", nlohmann::ordered_json::array()},
        {"list", {nlohmann::ordered_json::object(), "a", -1}},
        {"last", "z"},
    };
    EXPECT_EQ(json.Text(), LibraryDump(expected));
}

TEST(JsonTextTest, RecordsInUtf8)
{
    const PayrollRecords records = {
        {1, "6222020200000001", GBK("张三"), "1000.50", 100050},
        {2, "6222020200000002", "\x81", "-0.01", -1},    // a lead byte alone
        {3, "6222020200000003", "A\"B\tC\\", "7", 700},  // ASCII that needs escapes
    };
    JsonText json;
    json.Records(records);
    EXPECT_EQ(json.Text(),
        "[{\"record\":1,\"account\":\"6222020200000001\",\"name\":\"张三\",\"amount\":\"1000.50\",\"cents\":"
        "100050},"
        "{\"record\":2,\"account\":\"6222020200000002\",\"name\":\"\xEF\xBF\xBD\",\"amount\":\"-0.01\","
        "\"cents\":-1},"
        "{\"record\":3,\"account\":\"6222020200000003\",\"name\":\"A\\\"B\\tC\\\\\",\"amount\":\"7\","
        "\"cents\":700}]");
    JsonText none;
    none.Records({});
    EXPECT_EQ(none.Text(), "[]");
}

}  // namespace

}  // namespace tolvane::cli
