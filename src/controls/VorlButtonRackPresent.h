#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VorlButtonWithRack;

/** Draws a home-page rack tile: the unit's front picture, its model word, name
    and role. An excluded unit (toggled tile) is drawn at half opacity with
    "Excluded" in place of its name. */
class VorlButtonRackPresent : public juce::LookAndFeel_V2
{
public:
    VorlButtonRackPresent();
    ~VorlButtonRackPresent() override;

    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&,
                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** A Fask tile that shows a name (or "Excluded") puts name and role side by
        side on the bottom line. */
    static bool usesTwoColumns (const VorlButtonWithRack&);

    /** The picture of the tile drawn last (kept until the next draw). */
    juce::Image heldImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VorlButtonRackPresent)
};
