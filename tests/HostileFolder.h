#pragma once
// The folder of hostile sample files kept with the tests, and reading and writing one of them.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace vevav::test {

inline QDir HostileDir()
{
    return QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR "/data/hostile"));
}

// The whole file; a missing or unreadable one fails the test and gives no bytes.
inline QByteArray ReadHostile(const QString& name)
{
    QFile f(HostileDir().filePath(name));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << qPrintable(f.fileName());
        return {};
    }
    return f.readAll();
}

// Writes a sample again from its builder (used by the disabled tests that renew the folder).
inline void WriteHostile(const char* name, const QByteArray& bytes)
{
    QFile f(HostileDir().filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(f.fileName());
    ASSERT_EQ(f.write(bytes), bytes.size()) << qPrintable(f.fileName());
}

} // namespace vevav::test
