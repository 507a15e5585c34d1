#pragma once
// The few behaviours of the document objects that differ between the two
// programs built from this code: how a face maps millimetres onto a device,
// which faces clip, how a clipart stores its picture, how a picture takes a
// new bitmap, how a selected picture is shown and whether texts can lie on
// circles. A face and its pictures keep a pointer to one rule set for their
// whole life.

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
    // Texts can lie on circles: only then do the edition's texts carry the
    // circle properties in its design files.
    bool CircleTexts = true;

    // The rules of the main program.
    static const TEditionRules& Main()
    {
        static const TEditionRules rules;
        return rules;
    }
    // The rules of the single-edition program.
    static const TEditionRules& Single()
    {
        static const TEditionRules rules{
            .MappingScaleBase = 3000,
            .RectFacesClip = false,
            .ClipartCodec = TClipartCodec::Jpeg,
            .PictureSetChecksSelf = false,
            .PictureOutlineSelection = false,
            .CircleTexts = false,
        };
        return rules;
    }
};
