#pragma once

#include "Art.h"
#include "KnobAngles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The two layer orders of an image knob: a rotating cap carrying its own index
    line, or a fixed body with a separate rotating pointer bar. */
enum class KnobLayering { Cap, Pointer };

/** The widget class a knob skin draws. */
enum class KnobWidget { Knob, Rotary };   // VorlKnob, VorlRotary

/** What sets one family of knob skins apart; its sizes share all of it. */
struct KnobFamily
{
    KnobLayering layering = KnobLayering::Cap;
    KnobWidget widget = KnobWidget::Knob;
    KnobAngle angle = KnobAngle::continuous();
    Art::CapLayer capColour = Art::CapLayer::GreyCap;   // cap layering only
    std::optional<Art::KovoLegend> legend;              // printed scale of the big sizes

    static KnobFamily potMeter();
    static KnobFamily compressRecovery();
    static KnobFamily gainMakeup();
    static KnobFamily compressThreshold();
    static KnobFamily compressRatio();
    static KnobFamily fastAttack();
    static KnobFamily limitLevel();
    static KnobFamily limitRecovery();
    static KnobFamily continuous (Art::CapLayer capColour);
};

/** The decoded layer images of one skin. Layers a skin does not use, and layers
    whose art did not decode, are invalid images and are left out when drawing. */
struct KnobLayers
{
    juce::Image legend, cap, shadow;                    // cap layering (legend: both)
    juce::Image skirt, pointerShadow, body, pointer;    // pointer layering
    juce::Image recallMark, haloMark;
};

/** The art blocks behind a skin's layers; roles a skin does not use stay empty. */
struct KnobBlocks
{
    Art::Block legend, cap, shadow;
    Art::Block skirt, pointerShadow, body, pointer;
    Art::Block recallMark, haloMark;

    /** The catalogue's blocks for one family and size. */
    static KnobBlocks fromArt (const KnobFamily& family, Art::KnobSize size);

    /** Decodes through the image cache, keyed by each block's address, so every
        skin naming one block shares one decoded copy. */
    KnobLayers decode() const;
};

/** The frame every image knob skin shares: draws a VorlKnob or VorlRotary as a
    stack of scaled and rotated layers, the cap or pointer at the live value's
    angle and the recall mark at the stored value's. The page sizes each knob
    exactly to its images, so the rotated layers are drawn 1:1 at the origin. */
class ImageKnobLnF : public juce::LookAndFeel_V3
{
public:
    ImageKnobLnF (const KnobFamily& family, Art::KnobSize size);
    ImageKnobLnF (const KnobFamily& family, Art::KnobSize size, KnobLayers layers);
    ~ImageKnobLnF() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

    const KnobFamily& getFamily() const noexcept   { return family; }
    Art::KnobSize getSize() const noexcept         { return size; }
    const KnobLayers& getLayers() const noexcept   { return layers; }

    /** Offset of the pointer shadow's pivot right of and below the image centre,
        so the shadow keeps its lower-right offset while the pointer turns. */
    static float shadowPivotOffset (Art::KnobSize size) noexcept;

    /** True for the big-knob sizes SH and LH, which carry a legend and no halo. */
    static bool isBig (Art::KnobSize size) noexcept;

private:
    struct Bytes
    {
        std::uint8_t stored, live, current;
        float sweep;
    };

    std::optional<Bytes> readWidget (juce::Slider&) const;
    const juce::Image& markFor (const Bytes&) const;

    static void drawScaled (juce::Graphics&, const juce::Image&, int x, int y, int w, int h);
    static void drawRotated (juce::Graphics&, const juce::Image&, float degrees, float pivotOffset);

    const KnobFamily family;
    const Art::KnobSize size;
    const KnobLayers layers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageKnobLnF)
};
