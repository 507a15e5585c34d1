#pragma once
// The look both editions' windows share, on top of the platform's style:
// - disabled texts and pictures stay readable (at least 3 : 1 against the
//   button face and the window panels), where the platform would fade them
//   almost into the panel;
// - a tool button that is down (a face button, a style or step button) shows
//   a plainly sunken, darker panel, not only a faint shade;
// - a push button keeps a few pixels of its face on each side of its
//   caption, where the platform's margin leaves long captions (in some
//   languages) touching the frame;
// - optionally the designer's hint pauses: a second before a tooltip shows,
//   a quarter of a second between neighbouring controls.
#include <QPalette>
#include <QProxyStyle>

class QApplication;

class TFormStyle : public QProxyStyle {
public:
    explicit TFormStyle(bool designerHintPauses);

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

    // Pixels a push button keeps on each side of its caption, its frame
    // included.
    static constexpr int PushButtonCaptionRoom = 9;

    // base with the disabled colours that keep texts readable.
    static QPalette ReadablePalette(QPalette base);
    // The colour of disabled texts.
    static QColor DisabledText();
    // The fill of a tool button that is down.
    static QColor DownFace();

    // Installs the style and its palette on the application.
    static void Install(QApplication& app, bool designerHintPauses);

private:
    bool FHintPauses;
};
