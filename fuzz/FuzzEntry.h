#pragma once
#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>

// The libFuzzer entry points of a target whose check returns what went wrong
// (empty when nothing did): a failure stops the fuzzer with that text.
#define TOLVAN_FUZZ_TARGET(check)                                                                                      \
    extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)                                                       \
    {                                                                                                                  \
        static QCoreApplication app(*argc, *argv);                                                                     \
        return 0;                                                                                                      \
    }                                                                                                                  \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)                                            \
    {                                                                                                                  \
        const QString failure = (check)(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));            \
        if (!failure.isEmpty())                                                                                        \
            qFatal("%s", qPrintable(failure));                                                                         \
        return 0;                                                                                                      \
    }
