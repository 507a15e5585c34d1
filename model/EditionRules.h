#pragma once
// The few behaviours of the document objects that differ between the two
// programs built from this code: how a face maps millimetres onto a device,
// which faces clip, how a clipart stores its picture, how a picture takes a
// new bitmap and how a selected picture is shown. A face and its pictures
// keep a pointer to one rule set for their whole life.

enum class TClipartCodec { Png, Jpeg };

struct TEditionRules {
    // 0: every face maps at TModel::MappingScale logical units per mm;
    // otherwise the scale is this base divided (integer division) by the
    // face's width truncated to whole millimetres.
    int MappingScaleBase = 0;
    // Whether the rectangular faces clip to their full area when drawn
    // outside design mode (disc faces always clip to their disc).
    bool RectFacesClip = true;
    // The picture format of a clipart's streamed "Bitmap".
    TClipartCodec ClipartCodec = TClipartCodec::Png;
    // SetBitmap ignores the picture's own bitmap and makes pictures 32 bits
    // per pixel; otherwise it always copies and always marks modified.
    bool PictureSetChecksSelf = true;
    // A selected picture shows a not-xor outline (solid when current);
    // otherwise it shows the graphic object's corner handles (a dotted
    // outline when current).
    bool PictureOutlineSelection = true;

    // The rules of the main program.
    static const TEditionRules& Main()
    {
        static const TEditionRules rules;
        return rules;
    }
};
