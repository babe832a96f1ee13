#pragma once
// Windows-1252, the 8-bit code page of the drawing file's text. Bytes below 0x80 are ASCII,
// 0xA0-0xFF are the Latin-1 characters of the same value, and 0x80-0x9F hold the typographic
// extras (euro sign, quotes, dashes, ...). The five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) decode to the control characters of the same value and encode back, so
// every byte string survives a decode and encode unchanged.

#include <QByteArray>
#include <QString>

namespace vevav {

// One byte per character; a character the code page lacks becomes '?', and a surrogate pair (one
// character outside the Basic Multilingual Plane) becomes a single '?'.
QByteArray ToCp1252(const QString& text);

// One UTF-16 code unit per byte; any length a QByteArray holds (no limit of its own).
QString FromCp1252(const QByteArray& bytes);
QString FromCp1252(const char* bytes, qsizetype count);

} // namespace vevav
