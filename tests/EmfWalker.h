/*
 * Parses a metafile into a list of records by following each record's type and size fields, then
 * checks the header, the one end-of-file record, the use of object indices and the text records.
 * Each breach is collected as a message instead of stopping at the first. Walk returns a TWalk
 * whose Records the tests then query with OfType, Find, Field and Text, and EXPECT_WELL_FORMED
 * turns its Errors into test failures. ExpectEmf2SvgReads writes the bytes to a temporary file and
 * runs the external converter on it, and does nothing when the converter is not on the path.
 */
#pragma once
// Reads metafiles back in tests: a record walker written from the file format (sharing nothing
// with the writer) that notes every way a file breaks the format's rules, and a check that
// emf2svg-conv reads the file when it is installed.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace vevav::test {

// Record types the tests look for.
enum : uint32_t {
    // Values of the type field, the first four bytes of every record; Walk itself checks only the
    // header, end-of-file, object and text kinds.
    tHeader = 1, tPolygon = 3, tPolyline = 4, tEof = 14, tSaveDC = 33, tRestoreDC = 34,
    tSelect = 37, tCreateBrush = 39, tDelete = 40, tEllipse = 42, tRectangle = 43, tLineTo = 54,
    tBeginPath = 59, tEndPath = 60, tFillPath = 62, tStrokeAndFillPath = 63, tStrokePath = 64,
    tSelectClipPath = 67, tClipRgn = 75, tStretchDIBits = 81, tCreateFont = 82, tTextOutW = 84,
    tPolygon16 = 86, tPolyline16 = 87, tPolyBezierTo16 = 88, tPolylineTo16 = 89,
    tPatternBrush = 94, tCreatePen = 95,
};

// Offset is where the record starts in File, and Size covers the whole record including its type
// and size fields, so the next record begins at Offset + Size.
struct TRec {
    uint32_t Type = 0;
    uint32_t Size = 0;
    qsizetype Offset = 0;
};

// Walks a metafile record by record and notes every way it breaks the format's rules.
struct TWalk {
    QByteArray File;
    std::vector<TRec> Records;
    std::vector<std::string> Errors;

    uint32_t U32(qsizetype at) const
    {
        // A read that would reach outside the file gives 0, so field reads on short or damaged
        // records yield 0 instead of reading past the buffer.
        if (at < 0 || at + 4 > File.size())
            return 0;
        uint32_t v;
        std::memcpy(&v, File.constData() + at, 4);
        return v;
    }
    int32_t I32(qsizetype at) const { return int32_t(U32(at)); }
    uint16_t U16(qsizetype at) const { return uint16_t(U32(at) & 0xFFFF); }
    // Offsets count from the start of the record, so Field(r, 8) is the first word after the type
    // and size.
    uint32_t Field(const TRec& r, int offset) const { return U32(r.Offset + offset); }
    int32_t IField(const TRec& r, int offset) const { return I32(r.Offset + offset); }

    std::vector<TRec> OfType(uint32_t type) const
    {
        std::vector<TRec> out;
        for (const TRec& r : Records)
            if (r.Type == type)
                out.push_back(r);
        return out;
    }
    // Index of the first record of the type at or after `from`, or -1.
    int Find(uint32_t type, int from = 0) const
    {
        for (int i = from; i < int(Records.size()); ++i)
            if (Records[size_t(i)].Type == type)
                return i;
        return -1;
    }
    QString Text(const TRec& r) const
    {
        // The character count is at offset 44 and the string's offset from the record start is at
        // 48; each 16-bit unit becomes one QChar.
        const uint32_t n = Field(r, 44);
        const uint32_t off = Field(r, 48);
        QString s;
        for (uint32_t i = 0; i < n; ++i)
            s += QChar(U16(r.Offset + off + 2 * i));
        return s;
    }

    void Fail(const std::string& what) { Errors.push_back(what); }
};

inline TWalk Walk(const QByteArray& file)
{
    TWalk w;
    w.File = file;
    // A file shorter than the 108-byte fixed header, or whose first record is not a header, gets
    // one error and no records.
    if (file.size() < 108 || w.U32(0) != 1) {
        w.Fail("no header");
        return w;
    }
    qsizetype at = 0;
    int eofs = 0;
    while (at < file.size()) {
        const TRec r{w.U32(at), w.U32(at + 4), at};
        // A record under 8 bytes, not a multiple of 4, or running past the end stops the walk,
        // because every later offset depends on it; the header and object checks below are then
        // skipped.
        if (r.Size < 8 || r.Size % 4 != 0 || at + qsizetype(r.Size) > file.size()) {
            w.Fail("bad record size " + std::to_string(r.Size) + " of type " +
                   std::to_string(r.Type));
            return w;
        }
        if (r.Type == tEof)
            ++eofs;
        w.Records.push_back(r);
        at += r.Size;
    }
    if (eofs != 1 || w.Records.back().Type != tEof)
        w.Fail("not exactly one end-of-file record, last");
    // Records is not empty here, because the first record has passed the size check. Whatever the
    // last record is, it is checked as the end-of-file record.
    const TRec& eof = w.Records.back();
    if (eof.Size != 20 || w.Field(eof, 8) != 0 || w.Field(eof, 12) != 16 || w.Field(eof, 16) != 20)
        w.Fail("bad end-of-file record");

    // Header.
    const TRec& h = w.Records.front();
    const uint32_t nDescription = w.Field(h, 60);
    const uint32_t offDescription = w.Field(h, 64);
    if (w.Field(h, 40) != 0x464D4520 || w.Field(h, 44) != 0x10000)
        w.Fail("bad signature or version");
    if (w.Field(h, 48) != uint32_t(file.size()))
        w.Fail("nBytes is not the file size");
    if (w.Field(h, 52) != uint32_t(w.Records.size()))
        w.Fail("nRecords is not the record count");
    if (w.U16(h.Offset + 58) != 0 || w.Field(h, 68) != 0)
        w.Fail("sReserved or nPalEntries not 0");
    if (nDescription > 0 &&
        (offDescription < 108 || offDescription + 2 * nDescription > h.Size))
        w.Fail("description outside the header");
    // The header is 108 bytes plus the description's UTF-16 units, rounded up to a multiple of 4:
    // five characters give 108 + 10 = 118, padded to 120.
    if (h.Size != ((108 + 2 * nDescription + 3) & ~3u))
        w.Fail("header size is not 108 plus the padded description");
    if (w.Field(h, 88) != 0 || w.Field(h, 92) != 0 || w.Field(h, 96) != 0)
        w.Fail("pixel format or OpenGL set");
    // The second pair must be exactly 1000 times the first, so 210 must go with 210000.
    if (w.IField(h, 100) != w.IField(h, 80) * 1000 || w.IField(h, 104) != w.IField(h, 84) * 1000)
        w.Fail("micrometres are not the millimetres times 1000");

    // Objects: created into a free index, selected while alive (or stock), all deleted by the end.
    std::set<uint32_t> live;
    // The highest index ever created, kept after its object is deleted, for the nHandles check.
    uint32_t highest = 0;
    for (const TRec& r : w.Records) {
        const uint32_t index = w.Field(r, 8);
        switch (r.Type) {
        case tCreatePen:
        case tCreateBrush:
        case tPatternBrush:
        case tCreateFont:
            // Index 0 is never accepted for a created object, and an index can be used again only
            // after its Delete.
            if (index == 0 || live.count(index))
                w.Fail("object created into a used index " + std::to_string(index));
            live.insert(index);
            highest = std::max(highest, index);
            if (r.Type == tCreatePen && r.Size != 56)
                w.Fail("pen record is not 56 bytes");
            break;
        case tSelect:
            // Indices with the top bit set stand for stock objects, which need no creation.
            if (!(index & 0x80000000u) && !live.count(index))
                w.Fail("selected object " + std::to_string(index) + " does not exist");
            break;
        case tDelete:
            // erase gives 0 when the index is not live, which covers both a second delete and the
            // deletion of a stock object.
            if (!live.erase(index))
                w.Fail("deleted object " + std::to_string(index) + " does not exist");
            break;
        case tTextOutW: {
            const uint32_t n = w.Field(r, 44), offString = w.Field(r, 48), offDx = w.Field(r, 72);
            // With 3 characters the string takes 6 bytes, padded to 8, so offDx must be offString
            // + 8 and the 12 bytes of advances from offDx must fit within the record.
            if (offDx != offString + ((2 * n + 3) & ~3u) || offDx + 4 * n > r.Size)
                w.Fail("text string not padded or advances missing");
            break;
        }
        default: break;
        }
    }
    if (!live.empty())
        w.Fail("objects left at the end");
    // nHandles counts index 0 as well, so objects at indices 1 to 3 need nHandles 4, and a file
    // with no objects needs 1.
    if (w.U16(h.Offset + 56) != highest + 1)
        w.Fail("nHandles is not one more than the highest index");
    return w;
}

// Each error becomes a separate non-fatal failure; the do-while lets the macro stand as one
// statement after an if.
#define EXPECT_WELL_FORMED(walk)                                                                 \
    do {                                                                                         \
        for (const std::string& e : (walk).Errors)                                               \
            ADD_FAILURE() << e;                                                                  \
    } while (0)

// Runs a program; false when it cannot be started or fails.
inline bool RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // waitForFinished is false when the program never starts, so a missing program counts as
    // failure; -1 waits with no time limit, and a crash fails through exitStatus.
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Every file the tests record must also be readable by emf2svg, when it is installed.
inline void ExpectEmf2SvgReads(const QByteArray& file)
{
    const QString conv = QStandardPaths::findExecutable("emf2svg-conv");
    // The check is skipped, not failed, when the converter is absent.
    if (conv.isEmpty())
        return;
    QTemporaryDir dir;
    // ASSERT in a void helper returns from the helper only, so a failed setup ends this check
    // while the calling test goes on.
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath("test.emf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();
    EXPECT_TRUE(RunTool(conv, {"-i", f.fileName(), "-o", dir.filePath("test.svg")}))
        << "emf2svg-conv rejects the file";
}


} // namespace vevav::test
