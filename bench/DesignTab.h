#pragma once
// A design tab for the benchmarks' design browsers: a sheet of the page
// control holding a 790 x 600 scroll area around the tile panel, as the
// main window lays it out.
#include "app/DesignerPage.h"
#include "components/ExtPageControl.h"
#include <QScrollArea>
#include <QWidget>

inline TDesignTabWidgets MakeBenchDesignTab(TExtPageControl& pageControl)
{
    auto* sheet = new TTabSheet(&pageControl);
    auto* scroll = new QScrollArea(sheet);
    scroll->setWidgetResizable(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* panel = new QWidget;
    scroll->setWidget(panel);
    scroll->setGeometry(0, 0, 790, 600);
    TDesignTabWidgets widgets;
    widgets.Sheet = sheet;
    widgets.ScrollBox = scroll;
    widgets.Panel = panel;
    return widgets;
}
