#pragma once
// What a scripted dialog service showed, by kind ("message", "open",
// "save", "dialog", ...), in the order shown.
#include "platform/application/DialogService.h"

QList<TScriptedDialogService::Shown> OfKind(const TScriptedDialogService& dialogs, const char* kind);
