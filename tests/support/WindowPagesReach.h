#pragma once
// What a user cannot reach on each page of either program's window.
#include <QString>
#include <QStringList>
#include <functional>

class TMainForm;

// Notes the controls of the window's shown pages that cannot be reached,
// each after where (the page or step open).
using TNoteUnreachable = std::function<void(const QString& where)>;

// What cannot be reached on each page of the window: the designer with
// each properties tab, the print page with each of its steps opened in turn
// by openEachPrintStep (which calls note after opening each), and each step
// of the wizard. Ends on the designer's page.
QStringList UnreachableOnEachPage(TMainForm& form,
                                  const std::function<void(const TNoteUnreachable& note)>& openEachPrintStep);
