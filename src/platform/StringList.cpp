/*
 * Keeps strings in a QStringList and raises EStringListError for any index out of bounds. A
 * case-sensitivity flag controls IndexOf and is copied by Assign. Text joins the lines with CR LF
 * after each one, and SetText splits on CR, LF or CR LF.
 */
#include "platform/StringList.h"

namespace vevav {

void TStringList::CheckIndex(int index, int limit) const
{
    // The limit is exclusive; Insert passes Count() + 1, so inserting at index Count() appends.
    if (index < 0 || index >= limit)
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

int TStringList::Add(const QString& s)
{
    FItems.append(s);
    return Count() - 1;
}

void TStringList::Insert(int index, const QString& s)
{
    CheckIndex(index, Count() + 1);
    FItems.insert(index, s);
}

void TStringList::Delete(int index)
{
    CheckIndex(index, Count());
    FItems.removeAt(index);
}

const QString& TStringList::Strings(int index) const
{
    CheckIndex(index, Count());
    return FItems.at(index);
}

void TStringList::SetStrings(int index, const QString& s)
{
    CheckIndex(index, Count());
    FItems[index] = s;
}

QString& TStringList::operator[](int index)
{
    CheckIndex(index, Count());
    return FItems[index];
}

int TStringList::IndexOf(const QString& s) const
{
    // Linear search that returns the first match, or -1.
    const Qt::CaseSensitivity cs = FCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = 0; i < Count(); ++i)
        if (FItems.at(i).compare(s, cs) == 0)
            return i;
    return -1;
}

QString TStringList::Text() const
{
    QString out;
    for (const QString& line : FItems) {
        out += line;
        // Each line, the last included, gets CR LF; an empty list gives empty text.
        out += QStringLiteral("\r\n");
    }
    return out;
}

// "a\r\nb\n\nc" gives "a", "b", "" and "c"; a trailing line break adds no empty line, and empty
// text gives an empty list.
void TStringList::SetText(const QString& text)
{
    FItems.clear();
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            FItems.append(text.mid(start, i - start));
            // A CR directly followed by LF ends one line, not two.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < n)
        FItems.append(text.mid(start));
}

void TStringList::Assign(const TStringList& source)
{
    // Assigning a list to itself changes nothing.
    if (&source == this)
        return;
    FItems = source.FItems;
    FCaseSensitive = source.FCaseSensitive;
}

void TStringList::AddStrings(const TStringList& source)
{
    const QStringList copy = source.FItems;  // safe when source is this list
    FItems.append(copy);
}

} // namespace vevav
