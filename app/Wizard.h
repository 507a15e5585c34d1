#pragma once
// The wizard ("WizardPage"): four steps on a working label of its own
// (choose an empty face, a background, a clipart, then toggle sample texts
// taken from the built-in sample design), with the designer's label view,
// browsers and text memo lent to its pages. Finishing copies the working
// label onto the chosen face of the label set.
#include "app/NotebookPages.h"
#include <QDateTime>
#include <QMetaObject>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QLayout;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;
class TComponent;
class TDocument;
class TGraphicObject;
class TDesignerPage;
class TLabelEditor;
class TModel;
class TModelSet;
class TStreamComponent;
class TTemplate;
class TTextObject;
struct TWindowProfile;

class TWizard {
public:
    // Builds the wizard's widgets inside page. The designer page lends its
    // label view, browsers and memo; the editor paints and presses on the
    // working face; profile: the faces offered and the sample design.
    TWizard(TDocument& document, TDesignerPage& designer, TLabelEditor& editor, TNotebookPages pages,
            const TWindowProfile& profile, QWidget* page);
    ~TWizard();

    // The clock the Date text reads (tests fix it).
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    void StartWizard();
    void WizardSelectLabelCD1ButtonClick() { ChooseOffered(0); }
    void WizardSelectLabelCD2ButtonClick() { ChooseOffered(1); }
    void WizardSelectLabelJewelFrontButtonClick() { ChooseOffered(2); }
    void WizardSelectLabelTrayCardButtonClick() { ChooseOffered(3); }
    void WizardNextButtonClick();
    void WizardPreviousButtonClick();
    void WizardNotebookPageChanged();
    void WizardTextAddTitleButtonClick() { ToggleText(0); }
    void WizardTextAddSubTitleButtonClick() { ToggleText(1); }
    void WizardTextAddContentsRightButtonClick() { ToggleText(2); }
    void WizardTextAddContentsLeftButtonClick() { ToggleText(3); }
    void WizardTextAddDateButtonClick() { ToggleText(4); }
    void WizardTextAddCopyrightNoticeButtonClick() { ToggleText(5); }
    void WizardToDesignerButtonClick();
    void WizardPrintWizardButtonClick();

    void RescaleWorkModel(TTemplate* layout);
    TTextObject* AddWizardText(TTextObject* object, int sampleIndex);
    void RemoveWorkObject(TGraphicObject* object);
    // A copy of component through the streaming (its class found by name),
    // owned by the caller; null for null.
    static std::unique_ptr<TComponent> CloneComponent(TComponent* component);
    void UpdateWizardTextButtons();
    // False when nothing was chosen in this run.
    bool FinishWizard();
    // Frees the slot texts that are not on the working label and empties
    // every slot; runs before the working label goes away.
    void ReleaseSlots();

    // The chosen face's index (one of the profile's WizardFaces), or -1
    // before a choice.
    int FWizardChoice = -1;
    std::unique_ptr<TModelSet> FSampleSet;
    std::unique_ptr<TModel> FSampleModel;
    std::array<TTextObject*, 6> FWizardTexts{};
    TStreamComponent* SampleStreamComponent = nullptr;

    QStackedWidget* WizardNotebook = nullptr;
    QWidget* WizardLabelViewPanel = nullptr;
    QWidget* WizardBackgroundsScrollBoxPanel = nullptr;
    QWidget* WizardClipartsScrollBoxPanel = nullptr;
    QWidget* WizardTitleTextMemoPanel = nullptr;
    // CD 1, CD 2, jewel front, tray card.
    std::array<QToolButton*, 4> LabelButtons{};
    QAbstractButton* WizardSelectLabelNextButton = nullptr;
    // Title, Subtitle, Contents (L), Contents (R), Date, Copyright.
    std::array<QToolButton*, 6> TextButtons{};
    QToolButton* WizardTextBoldButton = nullptr;
    QToolButton* WizardTextItalicButton = nullptr;
    QToolButton* WizardTextUnderlineButton = nullptr;

private:
    // The wizard's notebook of four pages beside the label view, built one
    // page at a time.
    void BuildPages(QWidget* page);
    void BuildSelectLabelPage();
    void BuildBackgroundPage();
    void BuildClipartPage();
    void BuildTextPage();
    // The text page's colour, font and style buttons, which run the
    // designer's.
    QWidget* BuildTextToolbar(QWidget* addText);
    // The label view's panel above the two finish buttons.
    QLayout* BuildViewAndFinish(QWidget* page);
    // A page's Previous button and, with nextName, its Next button.
    void AddNavigation(QWidget* parent, QVBoxLayout* layout, const char* previousName, const char* nextName);
    void ChooseLabel(int face);
    // The offered face k of the window's four (CD 1, CD 2, jewel front,
    // tray card).
    void ChooseOffered(int k);
    void ToggleText(int slot);
    bool RemovalOf(TGraphicObject* object);

    TDocument& FDocument;
    TDesignerPage& FDesigner;
    TLabelEditor& FEditor;
    TNotebookPages FPages;
    const TWindowProfile& FProfile;
    std::vector<QMetaObject::Connection> FEditorLinks;
    std::unique_ptr<TStreamComponent> FSampleStream;
};
