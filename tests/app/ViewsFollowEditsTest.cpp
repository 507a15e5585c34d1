// Every feature command that changes the selection or an object's
// properties goes through the document, which tells the views: after each
// command the text panel, the style buttons, the transparency button, the
// readout and the label view show the new state, and the test makes no call
// to any view to get there.
#include "app/ButtonBar.h"
#include "app/ClipboardCommands.h"
#include "app/DesignerPage.h"
#include "app/ImageBrowser.h"
#include "app/LabelEditor.h"
#include "app/PictureTools.h"
#include "app/ProgramFolder.h"
#include "app/TextTools.h"
#include "app/Wizard.h"
#include "components/ExtPageControl.h"
#include "components/FileViewControl.h"
#include "components/LabelView.h"
#include "components/PlusSpinEdit.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/Template.h"
#include "model/TextObject.h"
#include "platform/pictures/Bitmap.h"
#include "platform/application/Events.h"
#include "support/DocumentObjects.h"
#include "support/EventWait.h"
#include "support/MainFormFixture.h"
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Each case builds its own Views: a fresh main form, a scratch folder for picture files, and
// counters fed by the document's two signals.
struct Views {
    TMainFormFixture f;
    // Picture files written by PictureFile go here and are deleted with the Views.
    QTemporaryDir Dir;
    // Counts selectionChanged signals; the test loop sets it back to zero after Prepare, so only
    // what Run causes is counted.
    int Selections = 0;
    int ObjectChanges = 0;
    // The object named by the last objectChanged signal, checked against the case's object in the
    // loop.
    TGraphicObject* LastChanged = nullptr;

    Views()
    {
        // The lambdas capture this, so the counters are those of the Views that made the
        // connection.
        QObject::connect(&Doc(), &TDocument::selectionChanged, [this] { ++Selections; });
        QObject::connect(&Doc(), &TDocument::objectChanged, [this](TGraphicObject* o) {
            ++ObjectChanges;
            LastChanged = o;
        });
        // Gives the label view a size before any case maps label points to its pixels or drags on
        // it.
        D().LabelView->resize(500, 400);
        f.Form().SetNotebookPage(QStringLiteral("MainPage"));
    }
    TDocument& Doc() { return f.Doc(); }
    TDesignerPage& D() { return f.Form().Designer(); }
    TModel* Face() { return Doc().CurrentModel(); }
    TTextTools& Text() { return f.Form().TextTools(); }
    TPictureTools& Pictures() { return f.Form().PictureTools(); }

    // The text is created without a parent and handed to the face. Its box is set after adding:
    // left 10, top 20, right 40, bottom 30, so it is 30 wide and 10 high until a drawing measures
    // it.
    TTextObject* AddText(const char* line)
    {
        auto* text = new TTextObject(nullptr);
        text->Lines().Add(line);
        Face()->AddText(text);
        text->SetLeft(10);
        text->SetTop(20);
        text->SetRight(40);
        text->SetBottom(30);
        return text;
    }
    // Unlike the text, the clipart is created with the face as parent. PlaceDefault runs only
    // after the clipart is on the face.
    TClipartObject* AddClipart()
    {
        auto* clipart = new TClipartObject(Face());
        clipart->SetBitmap(FilledBitmap(8, 8, qRgb(0, 0, 255)).get());
        Face()->AddClipart(clipart);
        clipart->PlaceDefault(Face());
        return clipart;
    }
    TBackgroundObject* FillBackground()
    {
        // The background is fitted to the template before it gets its 4×4 green bitmap.
        TBackgroundObject* b = Face()->GetBackground();
        Face()->GetTemplate()->FitBackground(*b);
        b->SetBitmap(FilledBitmap(4, 4, qRgb(0, 200, 0)).get());
        return b;
    }
    // Every call writes the same 16×16 red PNG to the same path, overwriting the last one. A
    // failed save fails the current case, but the path is still returned.
    AnsiString PictureFile()
    {
        const QString path = Dir.filePath(QStringLiteral("red.png"));
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(qRgb(255, 0, 0));
        EXPECT_TRUE(image.save(path));
        return PathToAnsi(path);
    }
    // The view pixel of a label point.
    QPoint Px(const TMmPoint& p)
    {
        // Px maps a point by scale, then origin. The +0.5 before truncation rounds non-negative
        // values: origin 20, scale 3.78, X 10 gives 20 + 37.8 + 0.5 = 58.3, so pixel 58.
        const auto g = f.Form().Editor().ViewGeometry();
        return QPoint(int(g.Origin.X + p.X * g.Scale + 0.5), int(g.Origin.Y + p.Y * g.Scale + 0.5));
    }

    // The readout's four object fields.
    std::vector<std::string> Object()
    {
        // Readout order: X, Y, width, height.
        TMainForm& w = f.Form();
        return {w.ObjectDimensionXLabel->text().toStdString(), w.ObjectDimensionYLabel->text().toStdString(),
                w.ObjectDimensionWidthLabel->text().toStdString(), w.ObjectDimensionHeightLabel->text().toStdString()};
    }
    // What they show for the object (dashes for none): the size a straight
    // text measured once it was drawn, else the stored box.
    static std::vector<std::string> Shown(TGraphicObject* o)
    {
        // With nothing to show, all four fields read "-".
        if (!o)
            return {"-", "-", "-", "-"};
        auto text = [](double v) { return TLabelEditor::PositionText(v).toStdString(); };
        // Width and height are derived from right and bottom. For AddText's box (left 10, right
        // 40), the width is 30 unless a straight, measured text gives a measured right instead.
        // Circular texts always use the stored box.
        double right = o->GetRight(), bottom = o->GetBottom();
        if (auto* t = dynamic_cast<TTextObject*>(o); t && !t->GetCircleText() && t->IsMeasured()) {
            right = t->GetMeasuredRight();
            bottom = t->GetMeasuredBottom();
        }
        return {text(o->GetLeft()), text(o->GetTop()), text(right - o->GetLeft()), text(bottom - o->GetTop())};
    }
    // The cases expect image 0 whenever the clipart they check is not transparent.
    int TransparencyImage() { return D().ClipartTransparentButton->property("imageIndex").toInt(); }
};

// Which document signal a case's command must raise: selectionChanged, or objectChanged for the
// case's object.
enum class TTold { Selection, Object };

}  // namespace

TEST(ViewsFollowEdits, EveryFeatureCommandIsToldByTheDocumentAndShown)
{
    struct Case {
        const char* Name;
        TTold Told;
        // Prepares the face; returns the object the command works on.
        std::function<TGraphicObject*(Views&)> Prepare;
        std::function<void(Views&)> Run;
        // What the views must show afterwards.
        std::function<void(Views&, TGraphicObject*)> Check;
    };
    auto selectedText = [](Views& v) -> TGraphicObject* {
        TTextObject* t = v.AddText("Hello");
        v.Doc().Select(t);
        return t;
    };
    // Circular text is switched on here, in Prepare, so the objectChanged this raises is cleared
    // with the counters and does not count for the circle commands.
    auto selectedCircle = [selectedText](Views& v) -> TGraphicObject* {
        TGraphicObject* t = selectedText(v);
        v.Text().TextCircleTextButtonClick();
        return t;
    };
    auto selectedClipart = [](Views& v) -> TGraphicObject* {
        TClipartObject* c = v.AddClipart();
        v.Doc().Select(c);
        return c;
    };
    auto selectedBackground = [](Views& v) -> TGraphicObject* {
        TBackgroundObject* b = v.FillBackground();
        v.Doc().Select(b);
        return b;
    };
    // For cases whose object is known before Run. readoutShowsSelection below is for cases where
    // Prepare returns nullptr.
    auto readoutShowsIt = [](Views& v, TGraphicObject* o) { EXPECT_EQ(v.Object(), Views::Shown(o)); };
    auto readoutShowsSelection = [](Views& v, TGraphicObject*) {
        EXPECT_EQ(v.Object(), Views::Shown(v.Doc().SelectedObject()));
    };
    auto text = [](TGraphicObject* o) { return static_cast<TTextObject*>(o); };
    auto clipart = [](TGraphicObject* o) { return static_cast<TClipartObject*>(o); };

    const Case cases[] = {
        // The Text tab.
        {"font chosen italic", TTold::Object, selectedText,
         [](Views& v) {
             QFont italic(QStringLiteral("DejaVu Sans"), 20);
             italic.setItalic(true);
             // The font dialog is answered from this queue, so the button click takes the queued
             // italic font without showing a dialog.
             v.f.Dialogs.fontAnswers << italic;
             v.Text().TextFontButtonClick();
         },
         [text](Views& v, TGraphicObject* o) {
             EXPECT_TRUE(text(o)->GetFontStyle().Contains(fsItalic));
             EXPECT_TRUE(v.D().TextItalicButton->isChecked());
             // The wizard's italic button has to follow the same object change as the designer's.
             EXPECT_TRUE(v.f.Form().Wizard().WizardTextItalicButton->isChecked());
         }},
        {"bold", TTold::Object, selectedText, [](Views& v) { v.Text().TextBoldButtonClick(); },
         [](Views& v, TGraphicObject*) { EXPECT_TRUE(v.D().TextBoldButton->isChecked()); }},
        {"colour chosen", TTold::Object, selectedText,
         [](Views& v) {
             // Queued answer for the colour dialog, taken by the click below.
             v.f.Dialogs.colorAnswers << QColor(0, 0, 255);
             v.Text().TextColorButtonClick();
         },
         [text](Views&, TGraphicObject* o) { EXPECT_EQ(text(o)->GetFontColor(), RGB(0, 0, 255)); }},
        {"right justify", TTold::Object, selectedText, [](Views& v) { v.Text().TextRightJustifyButtonClick(); },
         [](Views& v, TGraphicObject*) { EXPECT_TRUE(v.D().TextRightJustifyButton->isChecked()); }},
        {"rotate", TTold::Object, selectedText, [](Views& v) { v.Text().TextRotateButtonClick(); },
         [text](Views&, TGraphicObject* o) { EXPECT_EQ(text(o)->GetRotation(), 900); }},
        {"grow", TTold::Object, selectedText, [](Views& v) { v.Text().TextGrowButtonClick(); }, readoutShowsIt},
        {"centre on label", TTold::Object, selectedText, [](Views& v) { v.Text().TextCenterButtonClick(); },
         readoutShowsIt},
        {"clear text", TTold::Object, selectedText, [](Views& v) { v.Text().TextClearTextButtonClick(); },
         [](Views& v, TGraphicObject*) {
             EXPECT_TRUE(v.D().TextMemo->toPlainText().isEmpty());
             EXPECT_TRUE(v.D().TextMemo->isEnabled());
         }},
        {"circular on", TTold::Object, selectedText, [](Views& v) { v.Text().TextCircleTextButtonClick(); },
         [](Views& v, TGraphicObject* o) {
             EXPECT_TRUE(v.D().TextCircleTextButton->isChecked());
             EXPECT_FALSE(v.D().TextCircleTextToolbar->isHidden());
             EXPECT_EQ(v.Object(), Views::Shown(o));
         }},
        {"outward", TTold::Object, selectedCircle, [](Views& v) { v.Text().TextCircleTextOutwardButtonClick(); },
         [](Views& v, TGraphicObject*) { EXPECT_TRUE(v.D().TextCircleTextOutwardButton->isChecked()); }},
        {"start angle +10", TTold::Object, selectedCircle, [](Views& v) { v.Text().TextIncreaseStartAngle10Click(); },
         [text](Views& v, TGraphicObject* o) {
             // The spin edit must show the start angle the object now holds, whatever the step
             // changed it to.
             EXPECT_DOUBLE_EQ(v.D().CircleTextStartAngleSpinEdit->Value(), text(o)->GetCircleTextStartAngleDeg());
         }},
        {"shrink radius", TTold::Object, selectedCircle, [](Views& v) { v.Text().TextShrinkRadiusButtonClick(); },
         readoutShowsIt},
        {"new text", TTold::Selection, selectedClipart, [](Views& v) { v.Text().TextNewTextButtonClick(); },
         [](Views& v, TGraphicObject*) {
             // Starting from a selected clipart, New Text must select a new text object whose memo
             // shows its default text.
             EXPECT_EQ(v.D().TextMemo->toPlainText(), QStringLiteral("Your text here..."));
             EXPECT_EQ(v.Object(), Views::Shown(v.Doc().SelectedObject()));
         }},
        {"delete text", TTold::Selection, selectedText, [](Views& v) { v.Text().TextDeleteTextButtonClick(); },
         [](Views& v, TGraphicObject*) {
             EXPECT_FALSE(v.D().TextMemo->isEnabled());
             EXPECT_EQ(v.Object(), Views::Shown(nullptr));
         }},
        // The Background and Clipart tabs.
        {"background from a file", TTold::Selection, selectedText,
         [](Views& v) { v.Pictures().LoadBackgroundImage(v.PictureFile()); },
         [](Views& v, TGraphicObject*) {
             // Loading a background selects it, which leaves the text memo disabled and the
             // readout showing the background.
             EXPECT_EQ(v.Doc().SelectedObject(), v.Face()->GetBackground());
             EXPECT_FALSE(v.D().TextMemo->isEnabled());
             EXPECT_EQ(v.Object(), Views::Shown(v.Face()->GetBackground()));
         }},
        {"clipart imported", TTold::Selection, selectedText,
         [](Views& v) {
             // Queued answer for the file dialog the import opens.
             v.f.Dialogs.pathAnswers << PathFromAnsi(v.PictureFile());
             v.Pictures().ClipartImportButtonClick();
         },
         [](Views& v, TGraphicObject*) {
             auto* c = dynamic_cast<TClipartObject*>(v.Doc().SelectedObject());
             ASSERT_NE(c, nullptr);
             // The imported clipart starts not transparent, and the button image must agree.
             EXPECT_FALSE(c->GetTransparent());
             EXPECT_EQ(v.TransparencyImage(), 0);
             EXPECT_EQ(v.Object(), Views::Shown(c));
         }},
        {"clipart transparency", TTold::Object, selectedClipart,
         [](Views& v) { v.Pictures().ClipartTransparentButtonClick(); },
         [clipart](Views& v, TGraphicObject* o) {
             EXPECT_FALSE(clipart(o)->GetTransparent());
             EXPECT_EQ(v.TransparencyImage(), 0);
         }},
        {"clipart shrink", TTold::Object, selectedClipart, [](Views& v) { v.Pictures().ClipartShrinkButtonClick(); },
         readoutShowsIt},
        {"clipart normal", TTold::Object, selectedClipart,
         [](Views& v) {
             TGraphicObject* c = v.Doc().SelectedObject();
             // This move happens inside Run, after the counters were reset, so any objectChanged
             // it raises counts together with the ones from Normal.
             c->SetLeft(c->GetLeft() + 7);
             v.Pictures().ClipartNormalButtonClick();
         },
         readoutShowsIt},
        {"background fit", TTold::Object, selectedBackground, [](Views& v) { v.Pictures().BackgroundFitButtonClick(); },
         readoutShowsIt},
        {"background delete", TTold::Selection, selectedBackground,
         [](Views& v) { v.Pictures().BackgroundDeleteButtonClick(); },
         [](Views& v, TGraphicObject*) {
             EXPECT_EQ(v.Doc().SelectedObject(), nullptr);
             EXPECT_EQ(v.Object(), Views::Shown(nullptr));
         }},
        {"clipart from a dropped tile", TTold::Object,
         [selectedText](Views& v) -> TGraphicObject* {
             selectedText(v);
             // With nullptr returned, the loop checks LastChanged against whatever is selected
             // after the drop, which is the clipart the drop adds.
             return nullptr;  // the clipart the drop adds
         },
         [](Views& v) {
             const AnsiString file = v.PictureFile();
             // The clipart folder is the scratch folder, which holds the file the tile names.
             v.f.Form().SetClipartsFolder(PathToAnsi(v.Dir.path()));
             // The tile belongs to the clipart panel and is dropped at (120, 300) on the form.
             auto* tile = new TFileViewControl(v.D().Cliparts.Panel);
             tile->SetFileName(file);
             v.f.Form().FormDragDrop(tile, 120, 300);
         },
         readoutShowsSelection},
        // The label editor's own keys and mouse.
        {"nudge right", TTold::Object, selectedClipart,
         [](Views& v) {
             // FormKeyDown takes the key by reference, so it needs a variable and not a constant.
             unsigned short key = VK_RIGHT;
             v.f.Form().FormKeyDown(key, ssCtrl);
         },
         readoutShowsIt},
        {"delete key on the background", TTold::Selection, selectedBackground,
         [](Views& v) {
             unsigned short key = VK_DELETE;
             v.f.Form().FormKeyDown(key, TShiftState());
         },
         [](Views& v, TGraphicObject*) { EXPECT_EQ(v.Object(), Views::Shown(nullptr)); }},
        {"dropped after a drag", TTold::Object, selectedClipart,
         [](Views& v) {
             TGraphicObject* c = v.Doc().SelectedObject();
             // The clipart's centre is mapped to view pixels so that the mouse down lands on it.
             const QPoint at = v.Px(TMmPoint((c->GetLeft() + c->GetRight()) / 2, (c->GetTop() + c->GetBottom()) / 2));
             TLabelEditor& e = v.f.Form().Editor();
             e.LabelViewMouseDown(at.x(), at.y());
             e.LabelViewMouseMove(at.x() + 10, at.y());
             // The release comes further on than the last move.
             e.LabelViewMouseUp(at.x() + 30, at.y() + 20);
         },
         readoutShowsIt},
        {"clipart tab", TTold::Selection,
         [](Views& v) -> TGraphicObject* {
             // The clipart is added but not selected, and the Text tab is made active first, so
             // switching to the Clipart tab is what must select it.
             TClipartObject* c = v.AddClipart();
             // A non-transparent clipart gives the image 0 the check expects.
             c->SetTransparent(false);
             v.D().PropertiesPageControl->SetActivePage(v.D().TextTabSheet);
             return c;
         },
         [](Views& v) { v.D().PropertiesPageControl->SetActivePage(v.D().ClipartTabSheet); },
         [](Views& v, TGraphicObject* o) {
             EXPECT_EQ(v.Doc().SelectedObject(), o);
             EXPECT_EQ(v.TransparencyImage(), 0);
             EXPECT_EQ(v.Object(), Views::Shown(o));
         }},
        // The clipboard.
        {"paste a text", TTold::Selection, selectedClipart,
         [](Views& v) {
             // Puts plain text on the system clipboard, so the paste creates a text object.
             QApplication::clipboard()->setText(QStringLiteral("Pasted"));
             v.f.Form().PasteButtonClick();
         },
         [](Views& v, TGraphicObject*) {
             EXPECT_EQ(v.D().TextMemo->toPlainText(), QStringLiteral("Pasted"));
             EXPECT_EQ(v.Object(), Views::Shown(v.Doc().SelectedObject()));
         }},
        {"cut the background", TTold::Selection, selectedBackground, [](Views& v) { v.f.Form().CutButtonClick(); },
         [](Views& v, TGraphicObject*) { EXPECT_EQ(v.Object(), Views::Shown(nullptr)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new Views per case, so no form state or counter is carried from one case to the next.
        Views v;
        TGraphicObject* object = c.Prepare(v);
        // Signals raised while preparing are forgotten here; only Run's count.
        v.Selections = 0;
        v.ObjectChanges = 0;
        v.LastChanged = nullptr;
        c.Run(v);
        // A command may raise its signal more than once, so only at least one is required.
        if (c.Told == TTold::Selection) {
            EXPECT_GE(v.Selections, 1);
        } else {
            EXPECT_GE(v.ObjectChanges, 1);
            // For cases whose Prepare returned nullptr, the object changed last must be the one
            // now selected.
            EXPECT_EQ(v.LastChanged, object ? object : v.Doc().SelectedObject());
        }
        // Check runs only after the signals are checked. The test calls no view method itself
        // between Run and Check.
        c.Check(v, object);
    }
}

// A page turn of the wizard leaves nothing selected: the readout empties
// and the view, as it is on the screen, loses the selection frame.
TEST(ViewsFollowEdits, AWizardPageTurnClearsTheReadoutAndTheFrame)
{
    TMainFormFixture f;
    TMainForm& w = f.Form();
    w.FFirstShow = false;
    w.resize(900, 700);
    w.show();
    w.SetNotebookPage(QStringLiteral("WizardPage"));
    TWizard& wizard = w.Wizard();
    wizard.WizardNotebook->setCurrentIndex(3);
    // The asserts below require this click to create the first wizard text and select it.
    wizard.TextButtons[0]->click();
    TTextObject* title = wizard.FWizardTexts[0];
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->IsSelected());

    // What the face looks like without a frame, drawn as the view draws it.
    auto unframed = [&] {
        const QImage shown = w.Editor().PaintBitmap().Image();
        if (shown.isNull())
            return false;
        TBitmap plain;
        plain.SetSize(shown.width(), shown.height());
        plain.Canvas()->Brush.Color = clWhite;
        plain.Canvas()->FillRect(TRect{0, 0, shown.width(), shown.height()});
        const auto g = w.Editor().ViewGeometry();
        TModel* face = f.Doc().CurrentModel();
        face->Draw(*plain.Canvas(), int(face->GetTemplate()->GetWidth() * g.Scale),
                   int(face->GetTemplate()->GetHeight() * g.Scale), g.Origin, {.Design = true});
        // Both images are converted to one format, so only their pixels are compared.
        return plain.Image().convertToFormat(QImage::Format_RGB32) == shown.convertToFormat(QImage::Format_RGB32);
    };
    // The view has painted the title with its frame.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !unframed(); }, 5000));
    ASSERT_NE(w.ObjectDimensionXLabel->text().toStdString(), "-");

    // The page turn must clear the selection through the document.
    wizard.WizardPreviousButtonClick();
    EXPECT_TRUE(ProcessEventsUntil(unframed, 2000));
    EXPECT_FALSE(title->IsSelected());
    for (QLabel* field :
         {w.ObjectDimensionXLabel, w.ObjectDimensionYLabel, w.ObjectDimensionWidthLabel, w.ObjectDimensionHeightLabel})
        EXPECT_EQ(field->text().toStdString(), "-");
    // Checked once more after the wait, so the frame does not come back on a later paint.
    EXPECT_TRUE(unframed());
}
