/*
 * Runs the label wizard, a page that borrows the designer's picture browsers, text memo and label
 * view and builds one face step by step on the document's working model. The constructor loads the
 * sample design into a stream. StartWizard resets the wizard, reads that stream into a sample set
 * and offers only the empty faces. ChooseLabel fills the sample model with the chosen face's
 * sample objects and rescales the working model to that face. The text buttons clone sample texts
 * into the six slots in FWizardTexts, and FinishWizard copies the working design onto the chosen
 * face of the label set.
 */
#include "app/Wizard.h"
#include "app/ButtonBar.h"
#include "app/DesignerPage.h"
#include "app/Document.h"
#include "app/LabelEditor.h"
#include "app/WindowProfile.h"
#include "app/UiLanguage.h"
#include "components/ExtPageControl.h"
#include "components/LabelView.h"
#include "components/StreamComponent.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/Template.h"
#include "model/TextObject.h"
#include "platform/streams/Reader.h"
#include "platform/text/StringList.h"
#include "platform/streams/Writer.h"
#include <QFile>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The images of the text buttons: 0 the text is on the label, 1 it is not.
QIcon OnLabelImage(int index)
{
    // A 16 x 16 transparent pixmap, so only the tick or the cross is drawn over the button's own
    // background.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (index == 0) {
        p.setPen(QPen(QColor(20, 150, 40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    } else {
        p.setPen(QPen(QColor(190, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return QIcon(pixmap);
}

// Builds a notebook page with a bold 16-pixel heading and one word-wrapped label per text. The
// page's layout is handed back through layout so the caller appends its controls below the texts.
QWidget* Page(QStackedWidget* notebook, const char* name, const char* title, std::initializer_list<const char*> texts,
              QVBoxLayout** layout)
{
    auto* page = new QWidget(notebook);
    page->setObjectName(QString::fromLatin1(name));
    auto* l = new QVBoxLayout(page);
    auto* heading = new QLabel(QString::fromLatin1(title), page);
    QFont font = heading->font();
    font.setBold(true);
    font.setPixelSize(16);
    heading->setFont(font);
    l->addWidget(heading);
    for (const char* text : texts) {
        auto* label = new QLabel(QString::fromLatin1(text), page);
        label->setWordWrap(true);
        l->addWidget(label);
    }
    // Pages take their index in build order: BuildPages gives SelectLabel 0, SelectBackground 1,
    // SelectClipart 2 and AddText 3. StartWizard's setCurrentIndex(0) and the Next and Previous
    // clamps depend on that order.
    notebook->addWidget(page);
    *layout = l;
    return page;
}

// A null or empty name leaves the object name unset. With autoDefault off, a focused button does
// not become the default button.
QPushButton* PushButton(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    if (name && *name)
        b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The zero-margin layout lets a lent designer control fill the holder edge to edge. Lend needs the
// panel to have a layout.
QWidget* Holder(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return w;
}

// A wizard button runs the designer command it stands for.
void RunsOnClick(QAbstractButton* wizardButton, QAbstractButton* designerButton)
{
    // designerButton is the connection's context, so the link ends when the designer's button is
    // destroyed.
    QObject::connect(wizardButton, &QAbstractButton::clicked, designerButton,
                     [designerButton] { designerButton->click(); });
}

// A picture page's button and the designer command it runs.
struct TPictureButton {
    const char* Name;
    const char* Caption;
    QAbstractButton* Runs;
};

// The delete and import buttons of a picture page, side by side.
void AddPictureButtons(QWidget* page, QVBoxLayout* layout, const TPictureButton& removeButton,
                       const TPictureButton& importButton)
{
    auto* row = new QHBoxLayout;
    // The remove button is added before the import button, so delete sits on the left.
    for (const TPictureButton& button : {removeButton, importButton}) {
        QPushButton* b = PushButton(page, button.Name, button.Caption);
        RunsOnClick(b, button.Runs);
        // Two buttons share the page's width: a long caption takes two lines.
        b->setProperty("captionWidth", 124);
        row->addWidget(b);
    }
    layout->addLayout(row);
}

// Gives control a new parent and puts it into that parent's layout.
void Lend(QWidget* control, QWidget* panel)
{
    // A control already in this panel is left alone, so calling Lend again on each wizard start or
    // page change adds nothing twice.
    if (control->parentWidget() == panel)
        return;
    // Adding the control to the panel's layout reparents it to the panel, which takes it out of
    // the designer's page.
    panel->layout()->addWidget(control);
    // Reparenting leaves a widget hidden, so it has to be shown again.
    control->show();
}

// A face that follows the document's edition rules, as the faces of its
// sets do: the wizard's work is drawn, and its pictures are stored, exactly
// as they will be once copied onto the set.
std::unique_ptr<TModel> NewFace(const TDocument& document)
{
    // The rules are set before any object is added, so later additions follow the edition.
    auto face = std::make_unique<TModel>();
    face->SetRules(document.Edition().Rules());
    return face;
}

TModel* SampleFace(TModelSet& set, int face)
{
    return set.GetFace(face);
}

}  // namespace

TWizard::TWizard(TDocument& document, TDesignerPage& designer, TLabelEditor& editor, TNotebookPages pages,
                 const TWindowProfile& profile, QWidget* page)
    : FDocument(document), FDesigner(designer), FEditor(editor), FPages(pages), FProfile(profile)
{
    // The stream component is owned by FSampleStream. SampleStreamComponent is only a non-owning
    // pointer to it.
    FSampleStream = std::make_unique<TStreamComponent>();
    FSampleStream->Name = "SampleStreamComponent";
    SampleStreamComponent = FSampleStream.get();
    // If the resource cannot be opened, the stream stays empty and the sample read in StartWizard
    // has nothing to read.
    QFile sample(QString::fromLatin1(profile.SampleDesign));
    if (sample.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = sample.readAll();
        SampleStreamComponent->FStream.Write(bytes.constData(), bytes.size());
    }
    BuildPages(page);
    // Registered so that a slot's text removed by the designer's tools clears that slot.
    document.AddRemovalListener([this](TGraphicObject* object) { return RemovalOf(object); });
}

TWizard::~TWizard()
{
    // The editor connections capture this but use WizardNotebook as context. They are cut here
    // explicitly so editor signals cannot reach a destroyed wizard.
    for (const QMetaObject::Connection& link : FEditorLinks)
        QObject::disconnect(link);
}

void TWizard::BuildPages(QWidget* page)
{
    auto* row = new QHBoxLayout(page);
    WizardNotebook = new QStackedWidget(page);
    WizardNotebook->setObjectName(QStringLiteral("WizardNotebook"));
    WizardNotebook->setFixedWidth(300);
    row->addWidget(WizardNotebook);
    BuildSelectLabelPage();
    BuildBackgroundPage();
    BuildClipartPage();
    BuildTextPage();
    // Stretch 1 gives all width beyond the notebook's fixed 300 pixels to the view and finish
    // column.
    row->addLayout(BuildViewAndFinish(page), 1);
    QObject::connect(WizardNotebook, &QStackedWidget::currentChanged, page, [this] { WizardNotebookPageChanged(); });
}

// The names are object names. A null nextName leaves out the Next button, as on the last page.
void TWizard::AddNavigation(QWidget* parent, QVBoxLayout* layout, const char* previousName, const char* nextName)
{
    auto* buttons = new QHBoxLayout;
    QPushButton* previous = PushButton(parent, previousName, "<<  Previous");
    QObject::connect(previous, &QPushButton::clicked, parent, [this] { WizardPreviousButtonClick(); });
    buttons->addWidget(previous);
    buttons->addStretch(1);
    if (nextName) {
        QPushButton* next = PushButton(parent, nextName, "Next  >>");
        QObject::connect(next, &QPushButton::clicked, parent, [this] { WizardNextButtonClick(); });
        buttons->addWidget(next);
    }
    layout->addLayout(buttons);
}

void TWizard::BuildSelectLabelPage()
{
    QVBoxLayout* l = nullptr;
    QWidget* selectLabel = Page(WizardNotebook, "SelectLabel", "Select label",
                                {"Click on one of the label types below to select the label you want to create.",
                                 "Note that you can only use the wizard on empty labels."},
                                &l);
    // The four buttons follow the order of the profile's WizardFaces. ChooseOffered maps button i
    // through that array to a face index.
    static const char* const labelNames[4] = {"WizardSelectLabelCD1Button", "WizardSelectLabelCD2Button",
                                              "WizardSelectLabelJewelFrontButton", "WizardSelectLabelTrayCardButton"};
    static const char* const labelCaptions[4] = {"CD 1", "CD 2", "Jewel Front", "Tray Card"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(selectLabel);
        b->setObjectName(QString::fromLatin1(labelNames[i]));
        b->setText(QString::fromLatin1(labelCaptions[i]));
        b->setCheckable(true);
        b->setMinimumSize(120, 28);
        QObject::connect(b, &QToolButton::clicked, b, [this, i] { ChooseOffered(i); });
        l->addWidget(b);
        LabelButtons[size_t(i)] = b;
    }
    l->addWidget(
        new QLabel(QStringLiteral("Click next when you have selected the label you want to design."), selectLabel));
    // The last layout item is the label just added. It gets word wrap through its property.
    l->itemAt(l->count() - 1)->widget()->setProperty("wordWrap", true);
    WizardSelectLabelNextButton = PushButton(selectLabel, "WizardSelectLabelNextButton", "Next  >>");
    // Next stays disabled until ChooseLabel has set a face.
    WizardSelectLabelNextButton->setEnabled(false);
    QObject::connect(WizardSelectLabelNextButton, &QAbstractButton::clicked, selectLabel,
                     [this] { WizardNextButtonClick(); });
    l->addWidget(WizardSelectLabelNextButton, 0, Qt::AlignRight);
    l->addStretch(1);
}

void TWizard::BuildBackgroundPage()
{
    QVBoxLayout* l = nullptr;
    QWidget* selectBackground =
        Page(WizardNotebook, "SelectBackground", "Select background",
             {"Double click on one of the backgrounds below to select the background you want to use in your label.",
              "Click next when you have selected the background you want or you do not want a background."},
             &l);
    // The holder stays empty until StartWizard lends it the designer's background scroll box.
    WizardBackgroundsScrollBoxPanel = Holder(selectBackground, "WizardBackgroundsScrollBoxPanel");
    l->addWidget(WizardBackgroundsScrollBoxPanel, 1);
    AddPictureButtons(
        selectBackground, l, {"WizardDeleteBackgroundButton", "Delete background", FDesigner.BackgroundDeleteButton},
        {"WizardBackgroundImportImageButton", "Import background", FDesigner.BackgroundImportImageButton});
    AddNavigation(selectBackground, l, "WizardSelectBackgroundPreviousButton", "WizardSelectBackgroundNextButton");
}

void TWizard::BuildClipartPage()
{
    QVBoxLayout* l = nullptr;
    QWidget* selectClipart =
        Page(WizardNotebook, "SelectClipart", "Select clipart",
             {"Double click on one of the cliparts below to select the clipart you want to use in your label.",
              "If you wish to move your clipart please select it by clicking on it and drag it to the desired in "
              "position in the design area.",
              "Click next when you have selected the clipart you want or you do not want a clipart."},
             &l);
    WizardClipartsScrollBoxPanel = Holder(selectClipart, "WizardClipartsScrollBoxPanel");
    l->addWidget(WizardClipartsScrollBoxPanel, 1);
    AddPictureButtons(selectClipart, l, {"WizardDeleteClipartButton", "Delete clipart", FDesigner.ClipartDeleteButton},
                      {"WizardImportClipartButton", "Import clipart", FDesigner.ClipartImportButton});
    AddNavigation(selectClipart, l, "WizardSelectClipartNextButton", "WizardSelectNextButton");
}

void TWizard::BuildTextPage()
{
    QVBoxLayout* l = nullptr;
    QWidget* addText =
        Page(WizardNotebook, "AddText", "Add Text",
             {"Click on one of the text-buttons below to add text to your label. Click on the text object in the "
              "design area to (re)select the object."},
             &l);
    // Button i is text slot i. The grid places it at row i / 2, column i % 2, so slot 3, "Contents
    // (R)", sits at row 1, column 1.
    static const char* const textNames[6] = {"WizardTextAddTitleButton",         "WizardTextAddSubTitleButton",
                                             "WizardTextAddContentsRightButton", "WizardTextAddContentsLeftButton",
                                             "WizardTextAddDateButton",          "WizardTextAddCopyrightNoticeButton"};
    static const char* const textCaptions[6] = {"Title",        "Subtitle", "Contents (L)",
                                                "Contents (R)", "Date",     "Copyright"};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton(addText);
        b->setObjectName(QString::fromLatin1(textNames[i]));
        b->setText(QString::fromLatin1(textCaptions[i]));
        // Every button starts with the cross: no slot has a text on the label yet.
        b->setIcon(OnLabelImage(1));
        // imageIndex records the image shown, so UpdateWizardTextButtons redraws an icon only when
        // its state changes.
        b->setProperty("imageIndex", 1);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setMinimumWidth(130);
        QObject::connect(b, &QToolButton::clicked, b, [this, i] { ToggleText(i); });
        grid->addWidget(b, i / 2, i % 2);
        TextButtons[size_t(i)] = b;
    }
    l->addLayout(grid);
    l->addWidget(BuildTextToolbar(addText));
    WizardTitleTextMemoPanel = Holder(addText, "WizardTitleTextMemoPanel");
    l->addWidget(WizardTitleTextMemoPanel, 1);
    AddNavigation(addText, l, "WizardAddTextPreviousButton", nullptr);
    // The style buttons follow the text panel; a text pressed on the
    // working face brings the text page up.
    FEditorLinks.push_back(QObject::connect(&FEditor, &TLabelEditor::textStylesShown, WizardNotebook,
                                            [this](bool bold, bool italic, bool underline) {
                                                WizardTextBoldButton->setChecked(bold);
                                                WizardTextItalicButton->setChecked(italic);
                                                WizardTextUnderlineButton->setChecked(underline);
                                            }));
    FEditorLinks.push_back(QObject::connect(&FEditor, &TLabelEditor::wizardTextPressed, WizardNotebook, [this] {
        WizardNotebook->setCurrentWidget(WizardNotebook->findChild<QWidget*>(QStringLiteral("AddText")));
    }));
}

QWidget* TWizard::BuildTextToolbar(QWidget* addText)
{
    TDesignerPage& d = FDesigner;
    auto* tools = new TButtonBar(addText, QStringLiteral("WizardTextToolbar"));
    QToolButton* yourOwn =
        tools->AddButton(QStringLiteral("WizardTextYourOwnButton"), QStringLiteral("Your own"), QString());
    // The hidden button still runs the designer's new-text command when clicked in code.
    yourOwn->setVisible(false);
    RunsOnClick(yourOwn, d.TextNewTextButton);
    RunsOnClick(tools->AddButton(QStringLiteral("WizardTextColorButton"), QStringLiteral("Color"), QString()),
                d.TextColorButton);
    RunsOnClick(tools->AddButton(QStringLiteral("WizardTextFontButton"), QStringLiteral("Font"), QString()),
                d.TextFontButton);
    WizardTextBoldButton = tools->AddButton(QStringLiteral("WizardTextBoldButton"), QStringLiteral("B"),
                                            QStringLiteral("Embolden selected text object"), true);
    WizardTextItalicButton = tools->AddButton(QStringLiteral("WizardTextItalicButton"), QStringLiteral("I"),
                                              QStringLiteral("Italicize selected text object"), true);
    WizardTextUnderlineButton = tools->AddButton(QStringLiteral("WizardTextUnderlineButton"), QStringLiteral("U"),
                                                 QStringLiteral("Underline selected text object"), true);
    // The style buttons run the designer's and show what it shows: with no
    // text to change, a click leaves them as they were.
    const std::pair<QToolButton*, QToolButton*> styles[] = {{WizardTextBoldButton, d.TextBoldButton},
                                                            {WizardTextItalicButton, d.TextItalicButton},
                                                            {WizardTextUnderlineButton, d.TextUnderlineButton}};
    for (const auto& style : styles) {
        QToolButton* wizardButton = style.first;
        QToolButton* designerButton = style.second;
        // After the designer's button runs, the wizard button copies its checked state. A click
        // with no text to change is undone this way.
        QObject::connect(wizardButton, &QToolButton::clicked, designerButton, [wizardButton, designerButton] {
            designerButton->click();
            wizardButton->setChecked(designerButton->isChecked());
        });
    }
    return tools;
}

QLayout* TWizard::BuildViewAndFinish(QWidget* page)
{
    auto* right = new QVBoxLayout;
    WizardLabelViewPanel = Holder(page, "WizardLabelViewPanel");
    right->addWidget(WizardLabelViewPanel, 1);
    auto* finish = new QHBoxLayout;
    finish->addStretch(1);
    // "&&" shows a literal ampersand rather than marking a shortcut letter.
    QPushButton* toDesigner = PushButton(page, "WizardToDesignerButton", "Finish && To Designer");
    QObject::connect(toDesigner, &QPushButton::clicked, page, [this] { WizardToDesignerButtonClick(); });
    QPushButton* toPrint = PushButton(page, "WizardPrintWizardButton", "Finish && Print");
    QObject::connect(toPrint, &QPushButton::clicked, page, [this] { WizardPrintWizardButtonClick(); });
    finish->addWidget(toDesigner);
    finish->addWidget(toPrint);
    right->addLayout(finish);
    return right;
}

// Texts still held by the working model are left to it. Only texts outside it, taken off the face
// but kept in their slot, are deleted here. Every slot ends up null.
void TWizard::ReleaseSlots()
{
    TModel* working = FDocument.WizardModel();
    for (TTextObject*& slot : FWizardTexts) {
        if (slot && !(working && working->ContainsText(slot)))
            delete slot;
        slot = nullptr;
    }
}

// Clears every slot holding the removed object and refreshes the button icons. It always returns
// false.
bool TWizard::RemovalOf(TGraphicObject* object)
{
    // A slot's text removed from the label by the designer's tools (dropped
    // off the view, deleted, cut) leaves its slot empty.
    for (TTextObject*& slot : FWizardTexts) {
        if (slot == object) {
            slot = nullptr;
            UpdateWizardTextButtons();
        }
    }
    return false;
}

void TWizard::StartWizard()
{
    // This must run while the old working model is still in place, so the containment check sees
    // the texts that model still holds.
    ReleaseSlots();
    FDocument.SetWizardModel(NewFace(FDocument));
    TDesignerPage& d = FDesigner;
    Lend(d.Backgrounds.ScrollBox, WizardBackgroundsScrollBoxPanel);
    Lend(d.Cliparts.ScrollBox, WizardClipartsScrollBoxPanel);
    Lend(d.TextMemo, WizardTitleTextMemoPanel);
    Lend(d.LabelView, WizardLabelViewPanel);
    // Every run starts without a choice.
    FWizardChoice = -1;
    WizardSelectLabelNextButton->setEnabled(false);
    for (QToolButton* b : LabelButtons)
        b->setChecked(false);
    WizardNotebook->setCurrentIndex(0);

    // The old sample set is dropped before the read, so a failed read leaves none. ChooseLabel
    // then returns at once.
    FSampleSet.reset();
    auto sample = FDocument.NewSet();
    try {
        SampleStreamComponent->SetPosition(0);
        sample->ReadFromStream(SampleStreamComponent->FStream);
        FSampleSet = std::move(sample);
    } catch (const std::exception&) {
        // An unreadable sample disables every label button, so nothing can be chosen during this
        // run.
        for (QToolButton* b : LabelButtons)
            b->setEnabled(false);
        return;
    }
    FSampleModel = NewFace(FDocument);
    TModelSet* set = FDocument.LabelSet();
    const std::array<int, 4>& faces = FProfile.WizardFaces;
    for (int i = 0; i < 4; ++i)
        LabelButtons[size_t(i)]->setEnabled(set->GetFace(faces[i])->IsEmpty());
    // The face the designer is on is preferred when it is offered and empty. Otherwise the first
    // enabled button wins. With faces {0, 3, 6, 7} and current label 6 empty, chosen is 2. If face
    // 6 is full but face 0 is empty, chosen is 0. If none is empty, chosen stays -1 and Next stays
    // disabled.
    int chosen = -1;
    for (int i = 0; i < 4; ++i)
        if (faces[i] == FDocument.CurrentLabel() && LabelButtons[size_t(i)]->isEnabled())
            chosen = i;
    for (int i = 0; i < 4 && chosen < 0; ++i)
        if (LabelButtons[size_t(i)]->isEnabled())
            chosen = i;
    if (chosen >= 0)
        ChooseLabel(faces[chosen]);
    UpdateWizardTextButtons();
}

void TWizard::ChooseOffered(int k)
{
    ChooseLabel(FProfile.WizardFaces[size_t(k)]);
}

// The sample model is emptied and refilled from the sample set's face, and the working model keeps
// its own objects, scaled to the new face. Each model gets its own template from NewFaceTemplate.
void TWizard::ChooseLabel(int face)
{
    TModel* working = FDocument.WizardModel();
    if (!working || !FSampleSet || !FSampleModel)
        return;
    // The sample label holds exactly the sample's objects of that face.
    const TFaceKind kind = FDocument.LabelSet()->GetProfile().Faces.at(size_t(face)).Kind;
    FSampleModel->SetTemplate(NewFaceTemplate(kind));
    // Index 0 is removed and deleted until none is left, so the sample model owns only the objects
    // of the newly chosen face.
    while (FSampleModel->GetTextCount() > 0) {
        TTextObject* t = FSampleModel->GetText(0);
        FSampleModel->DeleteText(0);
        delete t;
    }
    while (FSampleModel->GetClipartCount() > 0) {
        auto* c = FSampleModel->GetClipart(0);
        FSampleModel->DeleteClipart(0);
        delete c;
    }
    FSampleModel->CopyDesignFrom(SampleFace(*FSampleSet, face));
    // Once ChooseLabel reaches here, RescaleWorkModel takes ownership of the new template.
    RescaleWorkModel(NewFaceTemplate(kind));
    FDocument.Changed();
    WizardSelectLabelNextButton->setEnabled(true);
    const std::array<int, 4>& faces = FProfile.WizardFaces;
    for (int i = 0; i < 4; ++i)
        LabelButtons[size_t(i)]->setChecked(faces[i] == face);
    FWizardChoice = face;
}

// Takes ownership of layout and deletes it when there is no working model. The factors are new
// size over old size: widths 120 and 150 give fx = 1.25. A model without a template keeps scale 1.
void TWizard::RescaleWorkModel(TTemplate* layout)
{
    TModel* working = FDocument.WizardModel();
    if (!working) {
        delete layout;
        return;
    }
    double fx = 1, fy = 1;
    if (TTemplate* old = working->GetTemplate()) {
        fx = layout->GetWidth() / old->GetWidth();
        fy = layout->GetHeight() / old->GetHeight();
    }
    // Objects are scaled before the template is replaced, because the factors were read from the
    // old template.
    working->ScaleObjects(fx, fy);
    working->SetTemplate(layout);
}

void TWizard::WizardNextButtonClick()
{
    // Clamped to the last page: on AddText (index 3 of 4), Next stays at 3.
    WizardNotebook->setCurrentIndex(std::min(WizardNotebook->currentIndex() + 1, WizardNotebook->count() - 1));
}

void TWizard::WizardPreviousButtonClick()
{
    WizardNotebook->setCurrentIndex(std::max(WizardNotebook->currentIndex() - 1, 0));
}

void TWizard::WizardNotebookPageChanged()
{
    // Lend changes nothing when the memo is already here. It only moves the memo back when it has
    // another parent.
    if (WizardNotebook->currentWidget()->objectName() == QLatin1String("AddText"))
        Lend(FDesigner.TextMemo, WizardTitleTextMemoPanel);
    // Every page change clears the selection.
    FDocument.Select(nullptr);
    UpdateWizardTextButtons();
}

void TWizard::ToggleText(int slot)
{
    static const int sampleIndex[6] = {0, 1, 2, 5, 3, 4};
    TModel* face = FDocument.CurrentModel();
    if (!face)
        return;
    TTextObject*& object = FWizardTexts[size_t(slot)];
    // A text on the face is taken off but stays in its slot, so a second click puts back the same
    // object with the user's edits.
    if (object && face->ContainsText(object)) {
        RemoveWorkObject(object);
    } else {
        const bool first = object == nullptr;
        object = AddWizardText(object, sampleIndex[slot]);
        // Only the first time, when the Date slot's text was just cloned, are its lines replaced
        // with today's date. The date uses the interface locale and the format: full month name,
        // day, four-digit year.
        if (slot == 4 && first && object) {
            TStringList lines;
            lines.Add(
                QStringToAnsi(TUiLanguage::InterfaceLocale().toString(Now().date(), QStringLiteral("MMMM d, yyyy"))));
            object->SetLines(lines);
        }
    }
    // The edited object is passed only when it ended up on the face. A removal passes null.
    FDocument.Edited(face, object && face->ContainsText(object) ? object : nullptr);
    UpdateWizardTextButtons();
}

TTextObject* TWizard::AddWizardText(TTextObject* object, int sampleIndex)
{
    TModel* face = FDocument.CurrentModel();
    if (!face)
        return nullptr;
    // Removing first keeps an object that is put back from being added to the face twice.
    RemoveWorkObject(object);
    // A sample copy is made only for an empty slot and a sample index within the sample model's
    // text count. Otherwise the slot gets null.
    if (!object && FSampleModel && sampleIndex < FSampleModel->GetTextCount()) {
        std::unique_ptr<TComponent> copy = CloneComponent(FSampleModel->GetText(sampleIndex));
        if (auto* text = dynamic_cast<TTextObject*>(copy.get())) {
            // Ownership passes to the face through AddText below. A clone that is not a text is
            // freed when copy goes out of scope.
            copy.release();
            object = text;
        }
    }
    if (object)
        face->AddText(object);
    FDocument.Select(object);
    return object;
}

void TWizard::RemoveWorkObject(TGraphicObject* object)
{
    // Only text objects are handled. Anything else is ignored.
    auto* text = dynamic_cast<TTextObject*>(object);
    if (!text)
        return;
    TModel* face = FDocument.CurrentModel();
    if (face)
        face->RemoveText(text);
    // The removed text stops being the current object, so nothing keeps pointing at an object no
    // longer on the face.
    if (FDocument.CurrentObject() == text)
        FDocument.SetCurrentObject(nullptr);
}

// Makes a deep copy by writing the component to a memory stream and reading it back with no owner.
// The caller owns the result.
std::unique_ptr<TComponent> TWizard::CloneComponent(TComponent* component)
{
    if (!component)
        return nullptr;
    TMemoryStream stream;
    WriteComponent(stream, *component);
    stream.SetPosition(0);
    return std::unique_ptr<TComponent>(ReadComponent(stream, nullptr));
}

void TWizard::UpdateWizardTextButtons()
{
    // Without a current model, the icons are left as they are.
    TModel* face = FDocument.CurrentModel();
    if (!face)
        return;
    for (int i = 0; i < 6; ++i) {
        // Image 0, the tick, when the slot's text is on the current face. Image 1, the cross,
        // otherwise, including for an empty slot.
        const int image = FWizardTexts[size_t(i)] && face->ContainsText(FWizardTexts[size_t(i)]) ? 0 : 1;
        if (TextButtons[size_t(i)]->property("imageIndex").toInt() != image) {
            TextButtons[size_t(i)]->setIcon(OnLabelImage(image));
            TextButtons[size_t(i)]->setProperty("imageIndex", image);
        }
    }
}

bool TWizard::FinishWizard()
{
    const std::array<int, 4>& offered = FProfile.WizardFaces;
    // An unchosen wizard (-1) or a face the profile does not offer returns false, and nothing is
    // copied.
    if (std::find(offered.begin(), offered.end(), FWizardChoice) == offered.end())
        return false;
    TModel* working = FDocument.WizardModel();
    TModel* target = FDocument.LabelSet()->GetFace(FWizardChoice);
    if (!working)
        return false;
    // The working design is copied onto the set's face, and the working model stays as it is.
    target->CopyDesignFrom(working);
    FDocument.Edited(target);
    // The chosen face becomes the editor's current label, so the designer or the print page opens
    // on it.
    FEditor.SetCurrentLabel(FWizardChoice);
    return true;
}

void TWizard::WizardToDesignerButtonClick()
{
    if (!FinishWizard())
        return;
    FPages.Show(QStringLiteral("MainPage"));
    TDesignerPage& d = FDesigner;
    // The main page opens on the current design tab, where the finished face is shown.
    d.MainPageControl->SetActivePage(d.MainCurrentDesignTabSheet);
}

void TWizard::WizardPrintWizardButtonClick()
{
    if (!FinishWizard())
        return;
    // Print is reached only after the design has been copied onto the set.
    FPages.Show(QStringLiteral("PrintPage"));
}
