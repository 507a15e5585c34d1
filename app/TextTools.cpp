#include "app/TextTools.h"
#include "app/ButtonBar.h"
#include "app/DesignerPage.h"
#include "app/Document.h"
#include "app/LabelEditor.h"
#include "app/MemoLines.h"
#include "components/LabelView.h"
#include "components/PlusSpinEdit.h"
#include "model/Model.h"
#include "model/Template.h"
#include "model/TextObject.h"
#include "platform/application/CursorGuard.h"
#include "platform/application/DialogService.h"
#include "platform/text/StringList.h"
#include "platform/text/Translator.h"
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <QToolButton>

namespace {

// A family name as the font database lists it, without the foundry that
// tells apart families of the same name ("C059 [UKWN]" gives "C059").
QString WithoutFoundry(const QString& family)
{
    static const QRegularExpression foundry(QStringLiteral("^(.*\\S)\\s*\\[[^\\]]*\\]$"));
    const QRegularExpressionMatch match = foundry.match(family);
    return match.hasMatch() ? match.captured(1) : family;
}

// The font the chooser starts from: the family the text really draws with
// (a design's "Arial" is whatever face the system gives for it), its size,
// weight, slant and effects. No style name: the chooser picks the style of
// each family by weight and slant.
QFont OfferedFont(const TFont& font)
{
    const QFontInfo info(LogFontToQFont(font.LogFont()));
    QFont f(info.family());
    f.setPointSize(std::max(1, font.Size()));
    const TFontStyles style = font.Style();
    f.setBold(style.Contains(fsBold));
    f.setItalic(style.Contains(fsItalic));
    f.setUnderline(style.Contains(fsUnderline));
    f.setStrikeOut(style.Contains(fsStrikeOut));
    return f;
}

// What of the chooser's answer differs from what it was offered goes into
// the font; false when nothing does. The family keeps the font's own name
// while it is still the one offered, so that OK without a change keeps a
// design's font name; another family is stored without its foundry.
bool FromQFont(const QFont& f, const QFont& offered, TFont& font)
{
    bool changed = false;
    const QString family = WithoutFoundry(f.family());
    if (family.compare(WithoutFoundry(offered.family()), Qt::CaseInsensitive) != 0) {
        font.SetName(QStringToAnsi(family));
        changed = true;
    }
    if (f.pointSize() > 0 && f.pointSize() != offered.pointSize()) {
        font.SetSize(f.pointSize());
        changed = true;
    }
    TFontStyles style = font.Style();
    const std::pair<TFontStyle, bool (QFont::*)() const> flags[] = {{fsBold, &QFont::bold},
                                                                    {fsItalic, &QFont::italic},
                                                                    {fsUnderline, &QFont::underline},
                                                                    {fsStrikeOut, &QFont::strikeOut}};
    for (const auto& [bit, on] : flags) {
        if ((f.*on)() == (offered.*on)())
            continue;
        if ((f.*on)())
            style.Include(bit);
        else
            style.Exclude(bit);
        changed = true;
    }
    font.SetStyle(style);
    return changed;
}

}  // namespace

TTextTools::TTextTools(TDocument& document, TDesignerPage& designer, TLabelEditor& editor, QWidget* window)
    : FDocument(document), FDesigner(designer), FWindow(window),
      FMemoLines(std::make_unique<TMemoLines>(designer.TextMemo))
{
    TDesignerPage& d = FDesigner;
    auto click = [window](QToolButton* button, void (TTextTools::*handler)(), TTextTools* self) {
        QObject::connect(button, &QToolButton::clicked, window, [self, handler] { (self->*handler)(); });
    };
    QObject::connect(&editor, &TLabelEditor::memoEdited, window, [this] { TextMemoChange(); });
    click(d.TextNewTextButton, &TTextTools::TextNewTextButtonClick, this);
    click(d.TextDeleteTextButton, &TTextTools::TextDeleteTextButtonClick, this);
    click(d.TextFontButton, &TTextTools::TextFontButtonClick, this);
    click(d.TextColorButton, &TTextTools::TextColorButtonClick, this);
    click(d.TextBoldButton, &TTextTools::TextBoldButtonClick, this);
    click(d.TextItalicButton, &TTextTools::TextItalicButtonClick, this);
    click(d.TextUnderlineButton, &TTextTools::TextUnderlineButtonClick, this);
    click(d.TextLeftJustifyButton, &TTextTools::TextLeftJustifyButtonClick, this);
    click(d.TextCenterJustifyButton, &TTextTools::TextCenterJustifyButtonClick, this);
    click(d.TextRightJustifyButton, &TTextTools::TextRightJustifyButtonClick, this);
    click(d.TextRotateButton, &TTextTools::TextRotateButtonClick, this);
    click(d.TextCircleTextButton, &TTextTools::TextCircleTextButtonClick, this);
    click(d.TextCircleTextOutwardButton, &TTextTools::TextCircleTextOutwardButtonClick, this);
    click(d.TextIncreaseStartAngle10, &TTextTools::TextIncreaseStartAngle10Click, this);
    click(d.TextIncreaseStartAngle, &TTextTools::TextIncreaseStartAngleClick, this);
    click(d.TextDecreaseStartAngle, &TTextTools::TextDecreaseStartAngleClick, this);
    click(d.TextDecreaseStartAngle10, &TTextTools::TextDecreaseStartAngle10Click, this);
    click(d.TextShrinkRadiusButton, &TTextTools::TextShrinkRadiusButtonClick, this);
    click(d.TextGrowRadiusButton, &TTextTools::TextGrowRadiusButtonClick, this);
    click(d.TextShrinkButton, &TTextTools::TextShrinkButtonClick, this);
    click(d.TextGrowButton, &TTextTools::TextGrowButtonClick, this);
    click(d.TextCenterButton, &TTextTools::TextCenterButtonClick, this);
    QObject::connect(&editor, &TLabelEditor::startAngleEdited, window,
                     [this] { CircleTextStartAngleSpinEditChange(); });
    FontDialogFont.SetPixelsPerInch(96);
}

TTextTools::~TTextTools() = default;

const TMemoLines& TTextTools::MemoLines() const
{
    return *FMemoLines;
}

// ---------------------------------------------------------------- helpers

TTextObject* TTextTools::SelectedText() const
{
    return dynamic_cast<TTextObject*>(FDocument.SelectedObject());
}

void TTextTools::Repaint()
{
    FDocument.Changed();
}

void TTextTools::FocusMemo()
{
    QPlainTextEdit* memo = FDesigner.TextMemo;
    if (memo->isEnabled() && memo->isVisible())
        memo->setFocus();
}

void TTextTools::SetMemoFontSize12()
{
    QPlainTextEdit* memo = FDesigner.TextMemo;
    QFont font = memo->font();
    font.setPointSize(12);
    memo->setFont(font);
}

double TTextTools::MapViewCanvas(TModel* face)
{
    TLabelView* view = FDesigner.LabelView;
    TCanvas& canvas = *view->Canvas();
    const double scale = face->BeginMapping(canvas);
    face->SetViewport(canvas, view->width(), view->height(), TMmPoint(0, 0));
    return scale;
}

void TTextTools::UnmapViewCanvas(TModel* face)
{
    // The view's canvas shows the painted face pixel for pixel: it must not
    // keep the face's mapping once the measuring is done.
    TLabelView* view = FDesigner.LabelView;
    face->EndMapping(*view->Canvas(), view->width(), view->height());
}

void TTextTools::ReleaseButton(QToolButton* button)
{
    button->setDown(false);
    if (button->isCheckable())
        button->setChecked(false);
}

void TTextTools::TextToLines(const QString& text, TStringList& lines)
{
    lines.Clear();
    lines.SetText(QStringToAnsi(text));
}

// ---------------------------------------------------------------- lines

void TTextTools::TextMemoChange()
{
    TTextObject* text = SelectedText();
    if (!text)
        return;
    // Only the part of the memo the key changed is converted into the
    // text's lines; the memo shows the letters the code page lacks as the
    // label holds them, a change the text panel does not follow.
    const bool changed = FMemoLines->Update(text, text->Lines());
    if (changed) {
        text->SetModified(true);
        FDocument.Edited();
    } else {
        Repaint();
    }
}

// ---------------------------------------------------------------- font and colour

void TTextTools::TextFontButtonClick()
{
    TTextObject* text = SelectedText();
    if (!text)
        return;
    TextToLines(FDesigner.TextMemo->toPlainText(), text->Lines());
    text->AssignToFont(FontDialogFont);
    const QFont offered = OfferedFont(FontDialogFont);
    QFont chosen = offered;
    if (!Dialogs().ChooseFont(chosen, FWindow))
        return;
    // OK without a change changes nothing.
    if (!FromQFont(chosen, offered, FontDialogFont))
        return;
    text->AssignFromFont(FontDialogFont);
    SetMemoFontSize12();
    FDocument.Changed(text);
}

void TTextTools::TextColorButtonClick()
{
    TTextObject* text = SelectedText();
    if (!text)
        return;
    ColorDialogColor = text->GetFontColor();
    QColor chosen = ColorToQColor(ColorDialogColor);
    if (!Dialogs().ChooseColor(chosen, FWindow))
        return;
    ColorDialogColor = QColorToColor(chosen);
    text->SetFontColor(ColorDialogColor);
    SetMemoFontSize12();
    FDocument.Changed(text);
}

void TTextTools::ChangeFontSize(int step)
{
    TCursorGuard hourglass;
    TTextObject* text = SelectedText();
    if (text && (step > 0 || text->GetFontSize() > 1)) {
        // The view's canvas font is the scratch font: its resolution sets
        // the height that goes with the new size.
        TFont& scratch = FDesigner.LabelView->Canvas()->Font;
        text->AssignToFont(scratch);
        scratch.SetSize(scratch.Size() + step);
        text->AssignFromFont(scratch);
        SetMemoFontSize12();
    }
    // Also a text that keeps its size is shown anew, readout and all.
    if (text)
        FDocument.Changed(text);
}

void TTextTools::TextShrinkButtonClick()
{
    ChangeFontSize(-1);
}

void TTextTools::TextGrowButtonClick()
{
    ChangeFontSize(1);
}

// ---------------------------------------------------------------- style and alignment

void TTextTools::ToggleTextStyle(int bit)
{
    if (TTextObject* text = SelectedText()) {
        const auto style = TFontStyle(bit);
        TFontStyles& styles = text->GetFontStyle();
        if (styles.Contains(style))
            styles.Exclude(style);
        else
            styles.Include(style);
        text->SetFontStyle(styles);
        FDocument.Edited(nullptr, text);
    }
}

void TTextTools::TextBoldButtonClick()
{
    ToggleTextStyle(fsBold);
    FocusMemo();
}

void TTextTools::TextItalicButtonClick()
{
    ToggleTextStyle(fsItalic);
    FocusMemo();
}

void TTextTools::TextUnderlineButtonClick()
{
    ToggleTextStyle(fsUnderline);
    FocusMemo();
}

void TTextTools::SetAlignment(int alignment)
{
    TTextObject* text = SelectedText();
    if (!text)
        return;
    text->SetAlignment(TAlignment(alignment));
    FDocument.Changed(text);
    FocusMemo();
}

void TTextTools::TextLeftJustifyButtonClick()
{
    SetAlignment(taLeftJustify);
}

void TTextTools::TextCenterJustifyButtonClick()
{
    SetAlignment(taCenter);
}

void TTextTools::TextRightJustifyButtonClick()
{
    SetAlignment(taRightJustify);
}

// ---------------------------------------------------------------- rotation

void TTextTools::TextRotateButtonClick()
{
    if (TTextObject* text = SelectedText()) {
        // Integer division and remainder cut toward zero: the next multiple
        // of 90 degrees above, within one turn.
        text->SetRotation(((text->GetRotation() / 900) + 1) * 900 % 3600);
        FDocument.Changed(text);
    }
    ReleaseButton(FDesigner.TextRotateButton);
}

// ---------------------------------------------------------------- new text and centring

void TTextTools::TextNewTextButtonClick()
{
    TModel* face = FDocument.CurrentModel();
    if (!face)
        return;
    TTextObject* text = FDocument.Edition().NewText();
    text->Lines().Clear();
    text->Lines().Add(Translate("Your text here..."));
    TCanvas& canvas = *FDesigner.LabelView->Canvas();
    const double scale = MapViewCanvas(face);
    text->UpdateExtent(canvas, scale);
    if (TTemplate* layout = face->GetTemplate()) {
        const double w = layout->GetWidth(), h = layout->GetHeight();
        text->SetLeft((w - (text->GetRight() - text->GetLeft())) * 0.5);
        text->SetTop((h - (text->GetBottom() - text->GetTop())) * 0.5);
    }
    text->UpdateExtent(canvas, scale);
    // Off any text of the face with the very same outer bounds.
    for (int guard = 0; face->HasTextAtSameBounds(text) && guard < 10000; ++guard) {
        text->SetLeft(text->GetLeft() + 2);
        text->SetTop(text->GetTop() + 2);
        text->UpdateExtent(canvas, scale);
    }
    UnmapViewCanvas(face);
    face->AddText(text);
    FDocument.Select(text);
    FDocument.Edited(face);
    QPlainTextEdit* memo = FDesigner.TextMemo;
    FocusMemo();
    memo->selectAll();
}

void TTextTools::TextCenterButtonClick()
{
    TModel* face = FDocument.CurrentModel();
    if (!face)
        return;
    TCursorGuard hourglass;
    if (TTextObject* text = SelectedText()) {
        TCanvas& canvas = *FDesigner.LabelView->Canvas();
        const double scale = MapViewCanvas(face);
        text->UpdateExtent(canvas, scale);
        // The straight-text placement of the text class the designs are
        // made of, whatever the edition's own default placement is.
        text->PlaceOnTemplate(face->GetTemplate());
        if (!text->GetCircleText())
            text->UpdateExtent(canvas, scale);
        UnmapViewCanvas(face);
        FDocument.Changed(text);
    }
}

// ---------------------------------------------------------------- deleting and clearing

void TTextTools::TextDeleteTextButtonClick()
{
    DeleteSelectedText();
}

void TTextTools::DeleteSelectedText()
{
    if (TTextObject* text = SelectedText())
        DeleteTextObject(text);
}

void TTextTools::DeleteTextObject(TTextObject* text)
{
    TModel* face = FDocument.CurrentModel();
    if (!face || !text || !face->ContainsText(text))
        return;
    FDocument.Remove(face, text);
}

void TTextTools::TextClearTextButtonClick()
{
    TTextObject* text = SelectedText();
    if (!text)
        return;
    const bool hadLines = text->Lines().Count() > 0;
    text->Lines().Clear();
    if (hadLines)
        FDocument.Edited(nullptr, text);
    else
        FDocument.Changed(text);
    FocusMemo();
}

void TTextTools::TextClearAllTextsButtonClick()
{
    TModel* face = FDocument.CurrentModel();
    if (!face)
        return;
    while (face->GetTextCount() > 0)
        FDocument.Remove(face, face->GetText(face->GetTextCount() - 1));
    Repaint();
}

// ---------------------------------------------------------------- circular text

void TTextTools::TextCircleTextButtonClick()
{
    TModel* face = FDocument.CurrentModel();
    TTextObject* text = SelectedText();
    if (!face || !text)
        return;
    text->SetCircleText(!text->GetCircleText());
    if (text->GetCircleText()) {
        // The template's fitting alternates between the whole face and its
        // trim box: two steps end in the trim box.
        text->PlaceDefault(face);
        text->PlaceDefault(face);
    } else {
        TextCenterButtonClick();
    }
    FDocument.Edited(face, text);
}

void TTextTools::TextCircleTextOutwardButtonClick()
{
    TTextObject* text = SelectedText();
    if (!FDocument.CurrentModel() || !text)
        return;
    text->SetCircleTextOutward(!text->GetCircleTextOutward());
    FDocument.Edited(nullptr, text);
}

void TTextTools::ChangeStartAngle(int degrees)
{
    TTextObject* text = SelectedText();
    if (!FDocument.CurrentModel() || !text)
        return;
    const double before = text->GetCircleTextStartAngle();
    text->SetCircleTextStartAngleDeg(text->GetCircleTextStartAngleDeg() + degrees);
    // The panel's start-angle edit follows the text.
    if (text->GetCircleTextStartAngle() != before)
        FDocument.Edited(nullptr, text);
    else
        FDocument.Changed(text);
}

void TTextTools::TextIncreaseStartAngleClick()
{
    ChangeStartAngle(1);
    ReleaseButton(FDesigner.TextIncreaseStartAngle);
}

void TTextTools::TextIncreaseStartAngle10Click()
{
    ChangeStartAngle(10);
    ReleaseButton(FDesigner.TextIncreaseStartAngle10);
}

void TTextTools::TextDecreaseStartAngleClick()
{
    ChangeStartAngle(-1);
    ReleaseButton(FDesigner.TextDecreaseStartAngle);
}

void TTextTools::TextDecreaseStartAngle10Click()
{
    ChangeStartAngle(-10);
    ReleaseButton(FDesigner.TextDecreaseStartAngle10);
}

void TTextTools::CircleTextStartAngleSpinEditChange()
{
    TTextObject* text = SelectedText();
    if (!FDocument.CurrentModel() || !text)
        return;
    const double before = text->GetCircleTextStartAngle();
    text->SetCircleTextStartAngleDeg(FDesigner.CircleTextStartAngleSpinEdit->Value());
    if (text->GetCircleTextStartAngle() != before)
        FDocument.Edited(nullptr, text);
    else
        FDocument.Changed(text);
}

void TTextTools::ChangeRadius(bool grow)
{
    TCursorGuard hourglass;
    TTextObject* text = SelectedText();
    if (text && text->GetCircleText()) {
        if (grow)
            text->Grow(1.0);
        else
            text->Shrink(1.0);
    }
    if (text)
        FDocument.Changed(text);
}

void TTextTools::TextShrinkRadiusButtonClick()
{
    ChangeRadius(false);
    ReleaseButton(FDesigner.TextShrinkRadiusButton);
}

void TTextTools::TextGrowRadiusButtonClick()
{
    ChangeRadius(true);
    ReleaseButton(FDesigner.TextGrowRadiusButton);
}
