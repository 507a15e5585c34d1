#pragma once
// The system version the program asks for to tell whether folder watchers
// can run. Only the value 95 changes anything, and it never comes on Linux.

// What the version query reported; Ok false when it failed.
struct TSystemVersionInfo {
    bool Ok = false;
    int PlatformId = 0;  // 1 the 95 family, 2 the NT family, 0 others
    int Major = 0;
    int Minor = 0;
};

// 95 or 98 for the 95 family; 4 or 2000 for the NT family; -1 for anything
// else and for a failed query.
int SystemVersionFrom(const TSystemVersionInfo& info);
// The running system's version in those terms: always -1 here.
int GetSystemVersion();
