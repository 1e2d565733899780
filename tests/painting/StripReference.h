// The presentation step by step, one rectangle after the other, through surfaces of its own:
// the composite made in a mix surface (through a mask on the 9x family), enlarged two times by
// replication, or stretched at window scale into a smoothing surface and copied from there.
// Tests hold the playfield's one-pass presentation against it.
#pragma once

#include <span>

#include "painting/Playfield.h"
#include "platform/Surface.h"

class StripReference {
public:
    StripReference(const Playfield& playfield, Surface& window, double scaleX, double scaleY,
                   bool isNtFamily);

    void PresentRect(Rect asked);
    void PresentAll();
    // The repaint of the visible playfield: strips overlapping by one pixel.
    void OnDraw();

private:
    const Surface& Composite(Rect work);

    const Playfield& playfield_;
    Surface& window_;
    const double scaleX_, scaleY_;
    const bool isNtFamily_;

public:
    Surface mask;  // the mask the composites leave

    Surface mix_, doubled_, smooth_;
};
