/*
 * Converts colours to and from the identifiers that component streams write, by a linear search of
 * one fixed table of value and name pairs. A colour with no entry, or a name that is not found,
 * makes the function return false and leaves its output argument unchanged.
 */
#include "platform/drawing/ColorIdent.h"
#include "platform/streams/PropertyTable.h"
#include <iterator>

namespace {
struct TColorIdent {
    TColor Value;
    const char* Name;
};

// Each value appears once, so the search from value to name has a single answer.
constexpr TColorIdent ColorIdents[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
};
// Pins the count at 42, so an entry added or dropped fails the build.
static_assert(std::size(ColorIdents) == 42);
}

bool ColorToIdent(TColor color, AnsiString& ident)
{
    // The first match wins; a colour with no entry costs all 42 comparisons.
    for (const TColorIdent& c : ColorIdents)
        if (c.Value == color) {
            ident = c.Name;
            return true;
        }
    return false;
}

bool IdentToColor(const AnsiString& ident, TColor& color)
{
    for (const TColorIdent& c : ColorIdents)
        if (SameText(ident, c.Name)) {
            color = c.Value;
            return true;
        }
    return false;
}
