#pragma once
// An ordered list of key/value strings with exact-match keys, owned by every shape and by the
// component. Missing keys are reported by false or empty results; nothing here raises.

#include <QString>
#include <vector>

namespace vevav {

struct TUserDataRecord {
    QString Key;
    QString Value;
    friend bool operator==(const TUserDataRecord&, const TUserDataRecord&) = default;
};

class TUserData {
public:
    // Appends the pair unless the key exists already (then false and nothing changes).
    bool AddKeyandValue(const QString& AKey, const QString& AValue);
    bool ChangeValueByKey(const QString& AKey, const QString& AValue);
    bool DeleteRecordByKey(const QString& AKey);
    // Renames the first record with OldKey; NewKey may already be in use.
    bool ReNameKey(const QString& OldKey, const QString& NewKey);
    QString GetValueByKey(const QString& AKey) const;
    QString GetKeyByNo(int ANo) const;
    int GetCount() const { return int(FUserDataRecord.size()); }
    void ClearAll() { FUserDataRecord.clear(); }
    void Assign(const TUserData& Source) { FUserDataRecord = Source.FUserDataRecord; }

    const std::vector<TUserDataRecord>& UserDataRecord() const { return FUserDataRecord; }
    void SetUserDataRecord(const std::vector<TUserDataRecord>& records) { FUserDataRecord = records; }

private:
    int IndexOf(const QString& AKey) const;
    std::vector<TUserDataRecord> FUserDataRecord;
};

} // namespace vevav
