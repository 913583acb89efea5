// Each library the core links, used once the way the program uses it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <sqlite3.h>
#include <xlsxwriter.h>
#include <zip.h>

namespace {

std::string hex(const unsigned char* bytes, unsigned size)
{
    std::string out;
    char pair[3];
    for (unsigned i = 0; i < size; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        out += pair;
    }
    return out;
}

TEST(Libraries, CryptoDigestsAndCiphers)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    ASSERT_EQ(EVP_Digest("abc", 3, digest, &size, EVP_md5(), nullptr), 1);
    EXPECT_EQ(hex(digest, size), "900150983cd24fb0d6963f7d28e17f72");

    // AES-128-CBC, the text cipher's primitive: one block of zeros under a zero key
    unsigned char key[16] = {}, iv[16] = {}, plain[16] = {}, out[32];
    int length = 0, tail = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ASSERT_EQ(EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, iv), 1);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    ASSERT_EQ(EVP_EncryptUpdate(ctx, out, &length, plain, sizeof plain), 1);
    ASSERT_EQ(EVP_EncryptFinal_ex(ctx, out + length, &tail), 1);
    EVP_CIPHER_CTX_free(ctx);
    EXPECT_EQ(hex(out, 16), "66e94bd4ef8a2c3b884cfa59ca342b2e");
}

TEST(Libraries, WorkbookWrittenAndReadBackAsZip)
{
    const auto path = (std::filesystem::temp_directory_path() / "tolvane-smoke.xlsx").string();
    lxw_workbook* workbook = workbook_new(path.c_str());
    ASSERT_NE(workbook, nullptr);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    worksheet_write_string(sheet, 0, 0, "account", nullptr);
    worksheet_write_number(sheet, 0, 1, 1234.5, nullptr);
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr) << error;
    zip_file_t* part = zip_fopen(archive, "xl/sharedStrings.xml", 0);
    ASSERT_NE(part, nullptr);
    std::vector<char> text(4096);
    const auto read = zip_fread(part, text.data(), text.size());
    zip_fclose(part);
    zip_close(archive);
    std::filesystem::remove(path);
    ASSERT_GT(read, 0);
    EXPECT_NE(std::string(text.data(), read).find("account"), std::string::npos);
}

TEST(Libraries, SqliteKeepsRows)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(
                  db, "create table t(n integer); insert into t values (2), (3);", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_stmt* sum = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "select sum(n) from t", -1, &sum, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(sum), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(sum, 0), 5);
    sqlite3_finalize(sum);
    EXPECT_TRUE(sqlite3_threadsafe());
    sqlite3_close(db);
}

TEST(Libraries, HeaderOnlyParsers)
{
    CLI::App app;
    std::string unit;
    app.add_option("--unit", unit);
    const char* argv[] = {"cli", "--unit", "123461789"};
    app.parse(3, argv);
    EXPECT_EQ(unit, "123461789");
    EXPECT_EQ(nlohmann::json::parse(R"({"count": 2})")["count"], 2);
}

}  // namespace
