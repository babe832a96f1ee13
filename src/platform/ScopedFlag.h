#pragma once
// Sets a flag for the lifetime of a scope and restores the value it had before, also when an
// exception leaves the scope. Nested scopes restore in turn.

namespace vevav {

class TScopedFlag {
public:
    explicit TScopedFlag(bool& flag, bool value = true) : FFlag(flag), FOld(flag) { flag = value; }
    ~TScopedFlag() { FFlag = FOld; }
    TScopedFlag(const TScopedFlag&) = delete;
    TScopedFlag& operator=(const TScopedFlag&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

} // namespace vevav
