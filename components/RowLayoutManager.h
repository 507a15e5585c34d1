#pragma once
// Flows a container's children from left to right in wrapped rows and aligns
// the block; also answers how many columns fit and how high a number of
// cells will be, for the browsers' scrolling.
#include "components/CustomLayoutManager.h"
#include <QPoint>

// The class library's alignment values, kept apart from the text objects'
// alignment type.
enum class TLayoutAlignment { taLeftJustify, taRightJustify, taCenter };

class TRowLayoutManager : public TCustomLayoutManager {
    Q_OBJECT
public:
    explicit TRowLayoutManager(TComponent* owner = nullptr);

    void Layout(QWidget* container, int offset) override;
    int CalcHeight(int count, int width) override;
    int CalcColumns(int width) override;

    TLayoutAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TLayoutAlignment value) { FAlignment = value; }

    // When set, Layout also gives the container the height of its rows:
    // VMargin, each row's height plus VGap, VMargin (2 VMargin when empty).
    bool SetsPanelHeight() const { return FSetsPanelHeight; }
    void SetSetsPanelHeight(bool value) { FSetsPanelHeight = value; }

    // For count cells of Width x Height in a container of that width, as
    // Layout places them (offset 0), without the cells having to exist:
    // the top left of cell index, and the height the container needs (what
    // Layout gives it when SetsPanelHeight, CalcHeight otherwise).
    QPoint CellPosition(int index, int count, int width) const;
    int PanelHeight(int count, int width);
    // The columns Layout fills in a container of that width.
    int LayoutColumns(int width) const;

private:
    TLayoutAlignment FAlignment = TLayoutAlignment::taLeftJustify;
    bool FSetsPanelHeight = false;
};
