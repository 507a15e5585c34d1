#pragma once
// The picture files the designer takes, in one table: the extensions the
// picture browsers list and the kinds the open-picture dialog names. GIF
// pictures are read (their first frame) but the dialog does not name them.
#include "platform/text/AnsiString.h"

// Whether the file name's last extension, in any case, is a picture kind
// of the table; namedOnly: only the kinds the open-picture dialog names.
bool IsPictureFileName(const AnsiString& fileName, bool namedOnly = false);

// The open-picture dialog's filter, untranslated, as pairs of description
// and patterns separated by "|": every named kind at once, each named kind
// alone, then every file.
AnsiString PictureFileFilter();
