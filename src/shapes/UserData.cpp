/*
 * Keeps key/value records in a vector in insertion order, and every lookup, change, delete and
 * rename finds its record through IndexOf's linear scan.
 */
#include "shapes/UserData.h"

namespace vevav {

int TUserData::IndexOf(const QString& AKey) const
{
    // The first match wins, so when ReNameKey has made two records share a key, the later one can
    // only be reached by number.
    for (size_t i = 0; i < FUserDataRecord.size(); ++i)
        if (FUserDataRecord[i].Key == AKey)
            return int(i);
    return -1;
}

bool TUserData::AddKeyandValue(const QString& AKey, const QString& AValue)
{
    if (IndexOf(AKey) >= 0)
        return false;
    FUserDataRecord.push_back({AKey, AValue});
    return true;
}

bool TUserData::ChangeValueByKey(const QString& AKey, const QString& AValue)
{
    const int i = IndexOf(AKey);
    if (i < 0)
        return false;
    FUserDataRecord[size_t(i)].Value = AValue;
    return true;
}

bool TUserData::DeleteRecordByKey(const QString& AKey)
{
    const int i = IndexOf(AKey);
    if (i < 0)
        return false;
    // Erasing keeps the order and shifts every later record down by one, so the numbers GetKeyByNo
    // takes change.
    FUserDataRecord.erase(FUserDataRecord.begin() + i);
    return true;
}

bool TUserData::ReNameKey(const QString& OldKey, const QString& NewKey)
{
    const int i = IndexOf(OldKey);
    if (i < 0)
        return false;
    FUserDataRecord[size_t(i)].Key = NewKey;
    return true;
}

QString TUserData::GetValueByKey(const QString& AKey) const
{
    const int i = IndexOf(AKey);
    return i < 0 ? QString() : FUserDataRecord[size_t(i)].Value;
}

QString TUserData::GetKeyByNo(int ANo) const
{
    // Out of range gives an empty string, the same as a record whose key is empty.
    if (ANo < 0 || ANo >= GetCount())
        return QString();
    return FUserDataRecord[size_t(ANo)].Key;
}

} // namespace vevav
