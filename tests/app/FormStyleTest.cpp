// The shared look: disabled texts and pictures stay readable against the
// panels, and a tool button that is down is plainly marked.
#include "app/FormStyle.h"
#include "support/PixelImages.h"
#include <QApplication>
#include <QPainter>
#include <QToolButton>
#include <cmath>
#include <gtest/gtest.h>

TEST(FormStyle, DisabledTextsReadAtThreeToOneOnEveryPanel)
{
    const QPalette palette = TFormStyle::ReadablePalette(QPalette(QColor(0xEF, 0xEF, 0xEF)));
    // The tool tabs' silver, the window grey and a text field's white.
    for (QColor panel : {QColor(0xC0, 0xC0, 0xC0), palette.color(QPalette::Window), QColor(Qt::white)})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            EXPECT_GE(ContrastRatio(palette.color(QPalette::Disabled, role).rgb(), panel.rgb()), 3.0)
                << panel.name().toStdString();
}

TEST(FormStyle, ADisabledPictureKeepsItsDarkStrokes)
{
    TFormStyle style(false);
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.fillRect(2, 2, 12, 12, QColor(250, 250, 245));
        p.setPen(QColor(50, 50, 60));
        p.drawRect(2, 2, 11, 11);
    }
    const QImage disabled = style.generatedIconPixmap(QIcon::Disabled, picture, nullptr).toImage();
    const QColor stroke = disabled.pixelColor(2, 2), fill = disabled.pixelColor(8, 8);
    EXPECT_EQ(stroke.red(), stroke.blue());  // grey
    EXPECT_GE(ContrastRatio(stroke.rgb(), qRgb(0xC0, 0xC0, 0xC0)), 3.0) << stroke.name().toStdString();
    EXPECT_GT(fill.lightness(), stroke.lightness() + 80);
    EXPECT_EQ(disabled.pixelColor(0, 0).alpha(), 0);  // the transparent margin stays so
}

TEST(FormStyle, AToolButtonThatIsDownShowsASunkenDarkerFace)
{
    TFormStyle style(false);
    QToolButton button;
    button.setStyle(&style);
    button.setAutoRaise(true);
    button.setCheckable(true);
    button.resize(40, 40);
    auto faceAt = [&button] { return button.grab().toImage().pixelColor(20, 20); };
    const QColor up = faceAt();
    button.setChecked(true);
    const QImage down = button.grab().toImage();
    EXPECT_EQ(down.pixelColor(20, 20), TFormStyle::DownFace());
    EXPECT_GT(up.lightness() - TFormStyle::DownFace().lightness(), 40) << up.name().toStdString();
    EXPECT_LT(down.pixelColor(0, 20).lightness(), 80);    // dark left edge
    EXPECT_GT(down.pixelColor(39, 20).lightness(), 220);  // light right edge
}
