#pragma once
// The Text tab of the designer page: adding text objects to the face being
// edited and changing the selected one (its lines through the memo, font,
// colour, size, style, alignment, rotation, placement, deletion) and its
// circular form (direction, start angle, radius). Every handler acts on the
// first selected object of the current face when that is a text; the
// wizard's text page binds several of them to its own buttons.
#include "platform/drawing/Font.h"
#include <QString>
#include <memory>

class QToolButton;
class TDocument;
class QWidget;
class TDesignerPage;
class TLabelEditor;
class TMemoLines;
class TModel;
class TStringList;
class TTextObject;

class TTextTools {
public:
    // designer: the page whose Text tab and label view the tools use;
    // editor: tells of the user's changes of the text panel's memo and
    // start-angle edit; window: the dialogs' parent.
    TTextTools(TDocument& document, TDesignerPage& designer, TLabelEditor& editor, QWidget* window);
    ~TTextTools();

    void TextMemoChange();
    void TextFontButtonClick();
    void TextColorButtonClick();
    void TextShrinkButtonClick();
    void TextGrowButtonClick();
    void TextBoldButtonClick();
    void TextItalicButtonClick();
    void TextUnderlineButtonClick();
    void TextLeftJustifyButtonClick();
    void TextCenterJustifyButtonClick();
    void TextRightJustifyButtonClick();
    void TextRotateButtonClick();
    void TextNewTextButtonClick();
    void TextCenterButtonClick();
    void TextDeleteTextButtonClick();
    void TextClearTextButtonClick();
    void TextClearAllTextsButtonClick();
    void TextCircleTextButtonClick();
    void TextCircleTextOutwardButtonClick();
    void TextIncreaseStartAngleClick();
    void TextIncreaseStartAngle10Click();
    void TextDecreaseStartAngleClick();
    void TextDecreaseStartAngle10Click();
    void CircleTextStartAngleSpinEditChange();
    void TextShrinkRadiusButtonClick();
    void TextGrowRadiusButtonClick();

    void DeleteSelectedText();
    // Removes a text of the current face and frees it; a text that is not
    // on the current face is left alone.
    void DeleteTextObject(TTextObject* text);
    // Flips bold (0), italic (1) or underline (2) of the selected text.
    void ToggleTextStyle(int bit);
    // Turns the selected circular text's start angle by degrees.
    void ChangeStartAngle(int degrees);

    // The memo's text as lines: an empty text gives no line, a trailing
    // line break adds no empty line, CR, LF and CR LF all break.
    static void TextToLines(const QString& text, TStringList& lines);

    // How the memo's text reaches the selected text's lines.
    const TMemoLines& MemoLines() const;

    // The font the font chooser starts from and returns (its colour, charset
    // and pitch stay as they are: the chooser offers none of them).
    TFont FontDialogFont;
    // The colour chooser's last colour.
    TColor ColorDialogColor = clBlack;

private:
    TTextObject* SelectedText() const;
    void Repaint();
    void FocusMemo();
    void SetMemoFontSize12();
    // Maps the label view's canvas onto the face; returns the scale.
    double MapViewCanvas(TModel* face);
    void UnmapViewCanvas(TModel* face);
    void ChangeFontSize(int step);
    void SetAlignment(int alignment);
    void ChangeRadius(bool grow);
    void ReleaseButton(QToolButton* button);

    TDocument& FDocument;
    TDesignerPage& FDesigner;
    QWidget* FWindow;
    // The memo's text as the selected text's lines, key by key.
    std::unique_ptr<TMemoLines> FMemoLines;
};
