#pragma once
// A list of strings in the old toolkit's manner: indexed access that checks its bounds, a Text
// form with every line followed by CR LF, and case-insensitive IndexOf unless CaseSensitive is set.

#include <QString>
#include <QStringList>

#include "platform/Exceptions.h"

namespace vevav {

// An index outside the list.
class EStringListError : public Exception { using Exception::Exception; };

class TStringList {
public:
    TStringList() = default;

    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.isEmpty(); }

    // Appends and returns the new index.
    int Add(const QString& s);
    // Inserts before index (0..Count); EStringListError otherwise.
    void Insert(int index, const QString& s);
    // Removes the string at index; EStringListError when out of range.
    void Delete(int index);
    void Clear() { FItems.clear(); }

    // Checked access; EStringListError when out of range.
    const QString& Strings(int index) const;
    void SetStrings(int index, const QString& s);
    const QString& operator[](int index) const { return Strings(index); }
    QString& operator[](int index);

    // Index of the first equal string, or -1. Compares ignoring case unless CaseSensitive().
    int IndexOf(const QString& s) const;
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool value) { FCaseSensitive = value; }

    // Every line followed by "\r\n"; an empty list gives an empty string.
    QString Text() const;
    // Replaces the lines by those of text, split at "\r\n", "\n" or "\r". A line break at the very
    // end does not start another line, so SetText(Text()) restores the list.
    void SetText(const QString& text);

    // Copies the strings (and the case-sensitivity) of source.
    void Assign(const TStringList& source);
    void AddStrings(const TStringList& source);

    const QStringList& List() const { return FItems; }

    friend bool operator==(const TStringList& a, const TStringList& b) { return a.FItems == b.FItems; }

private:
    void CheckIndex(int index, int limit) const;

    QStringList FItems;
    bool FCaseSensitive = false;
};

} // namespace vevav
