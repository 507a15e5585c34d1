#pragma once
// The per-form translator: gives every caption, hint, text and title of a
// form and of the controls inside it the dictionary's translation of the
// text as the form wrote it. The written texts are kept with the controls,
// so a form can be translated again after the language changed.
class QWidget;

// A button with the property "captionWidth" (pixels) shows a caption wider
// than that on two lines, broken at a space.
void TranslateForm(QWidget* form);
