// The libFuzzer entry of one target; CONTAFLUX_FUZZ_CHECK names its check.
#include "FuzzChecks.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // A static application built before the first input and kept for the whole run.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const FuzzChecks::Failure failure = FuzzChecks::CONTAFLUX_FUZZ_CHECK(input)) {
        std::fprintf(stderr, "%s\n", qPrintable(*failure));
        // Aborting makes libFuzzer keep the input as a crash.
        std::abort();
    }
    return 0;
}
