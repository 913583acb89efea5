// Throughput of the text cipher and the block digest on a record text of the
// size a large payroll produces (5000 records of about 40 bytes).
#include <benchmark/benchmark.h>

#include <string>

#include "crypto/BlockDigest.h"
#include "crypto/TextCipher.h"

namespace {

std::string RecordText(size_t records)
{
    std::string text;
    for (size_t i = 0; i < records; ++i)
        text += "6222021234567890123~|Zhang San~|1234567\r\n";
    return text;
}

void EncryptRecordText(benchmark::State& state)
{
    tolvane::TextCipher cipher;
    cipher.SetKey("mornglade");
    const std::string text = RecordText(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.Encrypt(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(EncryptRecordText)->Arg(5000);

void DecryptRecordText(benchmark::State& state)
{
    tolvane::TextCipher cipher;
    cipher.SetKey("mornglade");
    const std::string enciphered = *cipher.Encrypt(RecordText(static_cast<size_t>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.Decrypt(enciphered));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * enciphered.size()));
}
BENCHMARK(DecryptRecordText)->Arg(5000);

void DigestRecordText(benchmark::State& state)
{
    const std::string text = RecordText(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(tolvane::ComputeDigest(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(DigestRecordText)->Arg(5000);

}  // namespace
