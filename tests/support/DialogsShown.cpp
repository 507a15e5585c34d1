/*
 * Picks out of a scripted dialog service's record the dialogs of one kind, keeping the order they
 * were shown in.
 */
#include "support/DialogsShown.h"

QList<TScriptedDialogService::Shown> OfKind(const TScriptedDialogService& dialogs, const char* kind)
{
    QList<TScriptedDialogService::Shown> result;
    for (const auto& s : dialogs.shown)
        if (s.kind == QLatin1String(kind))
            result << s;
    return result;
}
