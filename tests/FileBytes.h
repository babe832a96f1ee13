#pragma once
// Whole files as bytes, for tests that compare or damage what an operation wrote.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace vevav::test {

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file by the bytes; a failure fails the test.
inline void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace vevav::test
