/*
 * Maps a version query's platform family and major and minor numbers to a single version code.
 */
#include "app/SystemVersion.h"

int SystemVersionFrom(const TSystemVersionInfo& info)
{
    if (!info.Ok)
        return -1;
    switch (info.PlatformId) {
    case 1:
        // Major 4 with minor 10 gives 98; major 4 with minor 0 gives 95.
        return (info.Major > 4 || (info.Major == 4 && info.Minor > 0)) ? 98 : 95;
    case 2:
        if (info.Major <= 4)
            return 4;
        return info.Major == 5 ? 2000 : -1;
    default:
        return -1;
    }
}

int GetSystemVersion()
{
    // No query of that kind exists on this system.
    return SystemVersionFrom(TSystemVersionInfo{});
}
