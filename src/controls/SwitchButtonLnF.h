#pragma once

#include "Art.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** Draws a VorlButton as a switch: a button face chosen by colourState with the
    name overlay of its labelKind on top. Hover, press, toggle and enablement
    are not shown. */
class SwitchButtonLnF : public juce::LookAndFeel_V2
{
public:
    struct Pictures
    {
        std::array<std::unique_ptr<juce::Drawable>, 5> faces;      // in Art::SwitchFace order
        std::array<std::unique_ptr<juce::Drawable>, 10> overlays;  // by labelKind; 0 unused

        static Pictures fromArt (Art::View view, int lastLabelKind);
    };

    /** lastLabelKind: 6 on the large skin, 9 on the small one. nameAsText: draw
        the component name where a button has no overlay (small skin). */
    SwitchButtonLnF (Pictures pictures, int lastLabelKind, bool nameAsText);
    ~SwitchButtonLnF() override;

    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&,
                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    static Art::SwitchFace faceFor (int colourState) noexcept;

    int getLastLabelKind() const noexcept   { return lastLabelKind; }
    bool drawsNameAsText() const noexcept   { return nameAsText; }

private:
    const juce::Drawable* overlayFor (int labelKind) const;

    Pictures pictures;
    const int lastLabelKind;
    const bool nameAsText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchButtonLnF)
};

/** Switch skin of the large view: 49-pixel faces, overlays 1 to 6. */
class VorlButtonLargeLnF : public SwitchButtonLnF
{
public:
    VorlButtonLargeLnF();
};

/** Switch skin of the regular view: 33-pixel faces, overlays 1 to 9, the name as
    text for any other kind. */
class VorlButtonSmallLnF : public SwitchButtonLnF
{
public:
    VorlButtonSmallLnF();
};
