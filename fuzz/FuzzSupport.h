#pragma once
// Shared by the fuzz targets: the seed corpus flag and a check that aborts (so libFuzzer keeps the
// input) when a reader breaks one of its promises without crashing.
//
// Every target accepts `--write-seeds=DIR`: it writes its seed corpus (files made by our own
// writers, plus truncated copies) into DIR and exits instead of fuzzing.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace fuzz {

inline void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

inline void WriteSeed(const QString& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir + "/" + name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write seed %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
}

// Writes each seed, plus copies cut to half and to all but the last byte.
inline void WriteSeedsWithTruncations(const QString& dir, const QString& name, const QByteArray& b)
{
    WriteSeed(dir, name, b);
    if (b.size() > 2) {
        WriteSeed(dir, name + "-half", b.left(b.size() / 2));
        WriteSeed(dir, name + "-short", b.left(b.size() - 1));
    }
}

// Handles --write-seeds=DIR in LLVMFuzzerInitialize: runs write(dir) and exits.
inline void MaybeWriteSeeds(int* argc, char*** argv, const std::function<void(const QString&)>& write)
{
    const char* flag = "--write-seeds=";
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], flag, std::strlen(flag)) == 0) {
            const QString dir = QString::fromLocal8Bit((*argv)[i] + std::strlen(flag));
            QDir().mkpath(dir);
            write(dir);
            std::exit(0);
        }
    }
}

} // namespace fuzz
