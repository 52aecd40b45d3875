/*
 * Checks that ImageKnobLnF skins paint synthetic layer images at the angles their knob family
 * derives from a widget's liveValue and storedValue, and that the generated skin classes and art
 * catalogue are wired as expected. The helpers build layer sets in which each layer is a coloured
 * dot at 12 o'clock or a coloured corner block, so that a rendered pixel shows which layer went
 * where and how far it was turned. draw() renders one knob through drawRotarySlider, and drawnAt()
 * looks for a colour at a given angle and radius. The later tests instantiate every generated size
 * class of every family and compare family data, catalogue blocks and shared pixel data.
 */
#include "ContinuousKnobSkins.h"
#include "ImageKnobLnF.h"
#include "KovoKnobSkins.h"
#include "TestSupport.h"
#include "VorlKnob.h"
#include "VorlRotary.h"

#include <gtest/gtest.h>

#include <set>

using namespace TestSupport;

namespace
{
// Each layer gets its own colour so a rendering shows which layer went where.
const juce::Colour capColour { 0xFFFF0000 };
// pointerColour repeats capColour and skirtColour repeats shadowColour; no layer set below uses
// both colours of a pair, so each colour still identifies a single layer.
const juce::Colour pointerColour { 0xFFFF0000 };
const juce::Colour pointerShadowColour { 0xFF800080 };
const juce::Colour markColour { 0xFF00FF00 };
const juce::Colour haloColour { 0xFF00FFFF };
const juce::Colour shadowColour { 0xFF0000FF };
const juce::Colour skirtColour { 0xFF0000FF };
const juce::Colour bodyColour { 0xFF404040 };
const juce::Colour legendColour { 0xFFFFFF00 };

// Matches the 58-pixel width that the generated cap art is checked for further down.
constexpr int side = 58;         // the layer images of these tests
constexpr int radius = 20;       // how far above the centre a layer's dot sits
// 29.0, the pivot that drawnAt measures angles and radii from.
constexpr float centre = side * 0.5f;

// Layer set for the cap layering: a cap dot, a full shadow block and a recall-mark dot at the same
// radius. Big sizes get a 66-pixel legend and no halo; small sizes get a halo dot instead, so a
// missing halo on big sizes can be told apart from a halo left undrawn.
KnobLayers capLayers (bool big)
{
    KnobLayers l;
    l.cap = dotAtTwelve (side, capColour, radius);
    // The corner tests below look for corner 0 at the top left, 1 at the top right and 2 at the
    // bottom right.
    l.shadow = cornerBlock (side, side, shadowColour, 0);
    l.recallMark = dotAtTwelve (side, markColour, radius);
    if (big)
        l.legend = cornerBlock (66, 66, legendColour, 2, 11);   // drawn scaled into the knob's bounds
    else
        l.haloMark = dotAtTwelve (side, haloColour, radius);
    return l;
}

// Layer set for the pointer layering. The pointer and its shadow sit at radius 12 rather than 20,
// so they never coincide with the recall mark even when both point the same way.
KnobLayers pointerLayers (bool big)
{
    KnobLayers l;
    l.skirt = cornerBlock (side, side, skirtColour, 0);
    l.pointerShadow = dotAtTwelve (side, pointerShadowColour, radius - 8);
    l.body = cornerBlock (side, side, bodyColour, 1);
    l.pointer = dotAtTwelve (side, pointerColour, radius - 8);
    l.recallMark = dotAtTwelve (side, markColour, radius);
    if (big)
        l.legend = cornerBlock (66, 66, legendColour, 2, 11);
    else
        l.haloMark = dotAtTwelve (side, haloColour, radius);
    return l;
}

// The skin is passed a slider position of 0.5 and rotary angles of 0 and 6, which it must ignore
// because the angle comes from the widget's own values. A canvas larger than side leaves an empty
// strip around the 58-pixel knob, so anything drawn outside the bounds shows up.
juce::Image draw (ImageKnobLnF& skin, juce::Slider& widget, int canvas = side)
{
    widget.setBounds (0, 0, side, side);
    return render (canvas, canvas, [&] (juce::Graphics& g)
    {
        skin.drawRotarySlider (g, 0, 0, side, side, 0.5f, 0.0f, 6.0f, widget);
    });
}

// Rather than one exact pixel, a 3x3 box around the expected point is searched, which allows for
// rounding after rotation and scaling.
bool drawnAt (const juce::Image& image, juce::Colour colour, float degrees, float r = (float) radius,
              float cx = centre, float cy = centre)
{
    const auto p = polar (cx, cy, r, degrees);
    return containsIn (image, juce::Rectangle<int> (p.x - 1, p.y - 1, 3, 3), colour);
}

//==============================================================================
TEST (ImageKnobSkin, PotMeterSmallShowsCapAndPlainMark)
{
    // With the pot-meter detents {330, 0, 30}, liveValue 1 turns the cap to 0 degrees and
    // storedValue 0 puts the mark at 330. On size S with isCurrentPot clear, the plain mark is
    // drawn and the halo is not.
    ImageKnobLnF skin (KnobFamily::potMeter(), Art::KnobSize::S, capLayers (false));
    VorlKnob knob ("Meter");
    knob.liveValue = 1;     // 0 degrees
    knob.storedValue = 0;   // 330 degrees

    const auto image = draw (skin, knob);
    EXPECT_TRUE (drawnAt (image, capColour, 0.0f));
    EXPECT_TRUE (drawnAt (image, markColour, 330.0f));
    EXPECT_FALSE (contains (image, haloColour));
    EXPECT_TRUE (near (image.getPixelAt (1, 1), shadowColour));   // shadow overlay, scaled
}

// On S a current pot shows the halo at the stored angle in place of the recall mark. The big sizes
// carry no halo layer, so the flag must make no difference there at all.
TEST (ImageKnobSkin, CurrentPotSwapsInTheHaloOnSmallSizesOnly)
{
    VorlKnob knob ("Meter");
    knob.liveValue = 1;
    knob.storedValue = 0;
    knob.isCurrentPot = 1;

    ImageKnobLnF small (KnobFamily::potMeter(), Art::KnobSize::S, capLayers (false));
    const auto smallImage = draw (small, knob);
    EXPECT_TRUE (drawnAt (smallImage, haloColour, 330.0f));
    EXPECT_FALSE (contains (smallImage, markColour));

    // The flag is set back to 1 at the end of each pass, so the LH pass starts with it set, just
    // as SH did.
    for (auto size : { Art::KnobSize::SH, Art::KnobSize::LH })
    {
        ImageKnobLnF big (KnobFamily::potMeter(), size, capLayers (true));
        const auto withFlag = draw (big, knob);
        EXPECT_TRUE (drawnAt (withFlag, markColour, 330.0f));
        EXPECT_FALSE (contains (withFlag, haloColour));

        knob.isCurrentPot = 0;
        EXPECT_TRUE (sameImage (withFlag, draw (big, knob)));
        knob.isCurrentPot = 1;
    }
}

// Scaling 66 to 58 turns the 11-pixel corner block into about 9.7 pixels, covering roughly x and y
// 48 to 57. Pixels (56, 56) and (49, 49) therefore fall inside it, while the strip from x 58 to 70
// of the 70-pixel canvas must stay free of legend colour.
TEST (ImageKnobSkin, BigSizesDrawTheLegendFirstScaledIntoTheBounds)
{
    ImageKnobLnF skin (KnobFamily::potMeter(), Art::KnobSize::SH, capLayers (true));
    VorlKnob knob ("Meter");
    knob.liveValue = 1;

    // The 66-pixel legend's 11-pixel corner block lands as a 10-pixel block in the 58 bounds.
    const auto image = draw (skin, knob, 70);
    EXPECT_TRUE (near (image.getPixelAt (side - 2, side - 2), legendColour));
    EXPECT_TRUE (near (image.getPixelAt (side - 9, side - 9), legendColour));
    EXPECT_FALSE (containsIn (image, { side, 0, 70 - side, 70 }, legendColour));
    // The cap dot at the top must still be visible once the legend has been drawn.
    EXPECT_TRUE (drawnAt (image, capColour, 0.0f));
}

// The threshold detents step 15 degrees from 240 over 16 entries: index 8 gives 240 + 120 = 360,
// shown as 0, and index 15 gives 240 + 225 = 465, or 105.
TEST (ImageKnobSkin, ThresholdPointerFollowsTheDetents)
{
    ImageKnobLnF skin (KnobFamily::compressThreshold(), Art::KnobSize::S, pointerLayers (false));
    VorlKnob knob ("CompressThreshold");
    knob.storedValue = 0;                  // 240 degrees

    knob.liveValue = 8;
    auto image = draw (skin, knob);
    EXPECT_TRUE (drawnAt (image, pointerColour, 0.0f, radius - 8));
    EXPECT_TRUE (drawnAt (image, markColour, 240.0f));

    knob.liveValue = 15;
    image = draw (skin, knob);
    EXPECT_TRUE (drawnAt (image, pointerColour, 105.0f, radius - 8));
    // The skirt block is expected in corner 0 and the body block in corner 1.
    EXPECT_TRUE (near (image.getPixelAt (1, 1), skirtColour));
    EXPECT_TRUE (near (image.getPixelAt (side - 2, 1), bodyColour));
}

// liveValue 14 gives 240 + 14 × 15 = 450, or 90 degrees. For S the pointer-shadow dot starts at
// (29, 17) and turns 90 degrees about (36, 36), which lands it at (55, 29). For L the pivot is
// (39, 39) and the dot lands at (61, 29), outside the 58-pixel bounds, which is why the canvas is
// 100 pixels.
TEST (ImageKnobSkin, PointerShadowTurnsAboutAnOffsetPivot)
{
    struct Case { Art::KnobSize size; float k; };
    for (auto c : { Case { Art::KnobSize::S, 7.0f }, Case { Art::KnobSize::L, 10.0f } })
    {
        ImageKnobLnF skin (KnobFamily::compressThreshold(), c.size, pointerLayers (false));
        VorlKnob knob ("CompressThreshold");
        knob.liveValue = 14;                 // 90 degrees
        knob.storedValue = 8;                // mark at 12 o'clock, out of the way

        const auto image = draw (skin, knob, 100);
        const float r = (float) (radius - 8);
        // The pointer turns about the centre; its shadow about the centre moved by (k, k).
        EXPECT_TRUE (drawnAt (image, pointerColour, 90.0f, r));
        const juce::Point<float> pivot (centre + c.k, centre + c.k);
        const auto dot = juce::Point<float> (centre, centre - r);
        const auto turned = dot.transformedBy (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi,
                                                                                 pivot.x, pivot.y));
        EXPECT_TRUE (containsIn (image, juce::Rectangle<int> ((int) turned.x - 1, (int) turned.y - 1, 3, 3),
                                 pointerShadowColour)) << "k " << c.k;
        // The point where a shadow turning about the centre would be, (41, 29), must stay free of
        // shadow colour.
        EXPECT_FALSE (drawnAt (image, pointerShadowColour, 90.0f, r));
    }
    // The big sizes use offsets of 35 and 50, far larger than the 7 and 10 of the small sizes.
    EXPECT_EQ (ImageKnobLnF::shadowPivotOffset (Art::KnobSize::SH), 35.0f);
    EXPECT_EQ (ImageKnobLnF::shadowPivotOffset (Art::KnobSize::LH), 50.0f);
}

// From limit level's 17 detents starting at 240 in 15-degree steps, index 12 gives 420, or 60, and
// index 4 gives 300. The mark and the pointer therefore sit on opposite sides of the dial.
TEST (ImageKnobSkin, LimitLevelRecallMarkAndPointerApart)
{
    ImageKnobLnF skin (KnobFamily::limitLevel(), Art::KnobSize::S, pointerLayers (false));
    VorlKnob knob ("LimiterLevel");
    knob.storedValue = 12;   // 60 degrees
    knob.liveValue = 4;      // 300 degrees

    const auto image = draw (skin, knob);
    EXPECT_TRUE (drawnAt (image, markColour, 60.0f));
    EXPECT_TRUE (drawnAt (image, pointerColour, 300.0f, radius - 8));
}

// The pot-meter table has three entries, so both 200 and 255 clamp to its last detent, 30. The two
// dots then coincide, and finding no cap colour also shows that the mark is painted over the cap.
TEST (ImageKnobSkin, StoredIndexPastTheTableDrawsAtTheLastDetent)
{
    ImageKnobLnF skin (KnobFamily::potMeter(), Art::KnobSize::S, capLayers (false));
    VorlKnob knob ("Meter");
    knob.liveValue = 200;
    knob.storedValue = 255;

    const auto image = draw (skin, knob);
    EXPECT_TRUE (drawnAt (image, markColour, 30.0f));
    EXPECT_FALSE (contains (image, capColour));   // the cap sits under the mark at 30 degrees
}

// Each expected angle equals 179 + value × 180 / 126, wrapped into (0, 360]. For example, 255
// gives 179 + 364.29 = 543.29, which wraps to 183.29.
TEST (ImageKnobSkin, FastAttackCapTurnsContinuously)
{
    ImageKnobLnF skin (KnobFamily::fastAttack(), Art::KnobSize::S, capLayers (false));
    VorlKnob knob ("FastAttackTime");
    knob.storedValue = 64;    // 60.43 degrees, clear of the cap

    for (auto [value, degrees] : { std::pair { 0, 179.0f }, { 126, 359.0f }, { 238, 159.0f }, { 255, 183.29f } })
    {
        knob.liveValue = (std::uint8_t) value;
        EXPECT_TRUE (drawnAt (draw (skin, knob), capColour, degrees)) << value;
    }
}

// Over the default 300-degree sweep, 24 maps to 210, 238 to 150 and 131 to 360, which draws at 12
// o'clock. The halo swap happens on the small skin only, as for stepped knobs.
TEST (ImageKnobSkin, ContinuousSkinReadsTheRotary)
{
    VorlRotary rotary ("Gain");
    rotary.liveValue = 24;     // 210 degrees
    rotary.storedValue = 238;  // 150 degrees

    ImageKnobLnF small (KnobFamily::continuous (Art::CapLayer::GreyCap), Art::KnobSize::S, capLayers (false));
    auto image = draw (small, rotary);
    EXPECT_TRUE (drawnAt (image, capColour, 210.0f));
    EXPECT_TRUE (drawnAt (image, markColour, 150.0f));
    EXPECT_FALSE (contains (image, haloColour));

    rotary.isCurrentPot = 1;
    image = draw (small, rotary);
    EXPECT_TRUE (drawnAt (image, haloColour, 150.0f));
    EXPECT_FALSE (contains (image, markColour));

    auto bigLayers = capLayers (true);
    bigLayers.legend = {};     // the continuous big knobs have no legend
    ImageKnobLnF big (KnobFamily::continuous (Art::CapLayer::GreyCap), Art::KnobSize::SH, bigLayers);
    image = draw (big, rotary);
    EXPECT_TRUE (drawnAt (image, markColour, 150.0f));
    EXPECT_FALSE (contains (image, haloColour));

    rotary.isCurrentPot = 0;
    rotary.liveValue = 131;    // exactly 12 o'clock
    EXPECT_TRUE (drawnAt (draw (small, rotary), capColour, 0.0f));
}

// With a 200-degree sweep the ends sit 100 degrees either side of 12 o'clock, so 238 maps to 100
// and 24 to 260.
TEST (ImageKnobSkin, ContinuousSkinHonoursTheWidgetsSweep)
{
    ImageKnobLnF skin (KnobFamily::continuous (Art::CapLayer::RedCap), Art::KnobSize::S, capLayers (false));
    VorlRotary rotary ("Gain");
    rotary.sweepDegrees = 200.0f;
    rotary.liveValue = 238;    // 100 degrees
    rotary.storedValue = 24;   // 260 degrees

    const auto image = draw (skin, rotary);
    EXPECT_TRUE (drawnAt (image, capColour, 100.0f));
    EXPECT_TRUE (drawnAt (image, markColour, 260.0f));
}

// A knob skin paints only VorlKnob widgets and a continuous skin paints only VorlRotary widgets;
// any other slider class leaves the canvas blank. The last line confirms that the matching pair
// does paint something.
TEST (ImageKnobSkin, WidgetOfAnotherClassDrawsNothing)
{
    ImageKnobLnF knobSkin (KnobFamily::potMeter(), Art::KnobSize::S, capLayers (false));
    ImageKnobLnF rotarySkin (KnobFamily::continuous (Art::CapLayer::BlueCap), Art::KnobSize::S, capLayers (false));
    VorlKnob knob ("k");
    VorlRotary rotary ("r");
    juce::Slider plain ("p");

    EXPECT_TRUE (isBlank (draw (knobSkin, rotary)));
    EXPECT_TRUE (isBlank (draw (knobSkin, plain)));
    EXPECT_TRUE (isBlank (draw (rotarySkin, knob)));
    EXPECT_FALSE (isBlank (draw (knobSkin, knob)));
}

// The cap image is empty while storedValue keeps its default of 0, so the mark appears at 330 and
// the shadow is still drawn.
TEST (ImageKnobSkin, MissingLayerIsSkippedOthersStillDrawn)
{
    auto layers = capLayers (false);
    layers.cap = {};
    ImageKnobLnF skin (KnobFamily::potMeter(), Art::KnobSize::S, layers);
    VorlKnob knob ("Meter");
    knob.liveValue = 1;

    const auto image = draw (skin, knob);
    EXPECT_FALSE (contains (image, capColour));
    EXPECT_TRUE (drawnAt (image, markColour, 330.0f));
    EXPECT_TRUE (near (image.getPixelAt (1, 1), shadowColour));
}

// drawWith calls drawRotarySlider directly instead of going through draw, so the bounds have to be
// set here. Two renders with different positions and angles must match pixel for pixel.
TEST (ImageKnobSkin, SliderPositionAndRotaryAnglesHaveNoEffect)
{
    ImageKnobLnF skin (KnobFamily::gainMakeup(), Art::KnobSize::S, pointerLayers (false));
    VorlKnob knob ("GainMakeup");
    knob.liveValue = 3;
    knob.storedValue = 7;
    knob.setBounds (0, 0, side, side);

    auto drawWith = [&] (float pos, float start, float end)
    {
        return render (side, side, [&] (juce::Graphics& g) { skin.drawRotarySlider (g, 0, 0, side, side, pos, start, end, knob); });
    };
    EXPECT_TRUE (sameImage (drawWith (0.0f, 0.0f, 1.0f), drawWith (1.0f, 3.0f, 5.5f)));
}

// With the skin installed as the look-and-feel, the knob's own paint reaches drawRotarySlider.
// With no text box, the rotary fills the 58-pixel bounds, so the same angles as in draw hold.
TEST (ImageKnobSkin, DrawsThroughTheWidgetsPaint)
{
    ImageKnobLnF skin (KnobFamily::potMeter(), Art::KnobSize::S, capLayers (false));
    VorlKnob knob ("Meter");
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setLookAndFeel (&skin);
    knob.setBounds (0, 0, side, side);
    knob.liveValue = 2;      // 30 degrees
    knob.storedValue = 0;    // 330 degrees

    const auto image = renderComponent (knob);
    // Detaching the look-and-feel leaves the knob holding no pointer to the skin after the image
    // is taken.
    knob.setLookAndFeel (nullptr);
    EXPECT_TRUE (drawnAt (image, capColour, 30.0f));
    EXPECT_TRUE (drawnAt (image, markColour, 330.0f));
}

//==============================================================================
struct NamedSkin
{
    // Each entry owns one concrete generated skin class and records the size, layering, widget
    // kind and sample angle that class is expected to report.
    std::unique_ptr<ImageKnobLnF> skin;
    Art::KnobSize size;
    KnobLayering layering;
    KnobWidget widget;
    std::uint8_t value;
    float degrees;          // angle of value in this family
};

// The four classes are always pushed in the order S, L, SH, LH, so family number f occupies
// indices 4f to 4f + 3.
template <typename S, typename T, typename L, typename H>
void addFamily (std::vector<NamedSkin>& out, KnobLayering layering, KnobWidget widget, std::uint8_t value, float degrees)
{
    out.push_back ({ std::make_unique<S>(), Art::KnobSize::S, layering, widget, value, degrees });
    out.push_back ({ std::make_unique<T>(), Art::KnobSize::L, layering, widget, value, degrees });
    out.push_back ({ std::make_unique<L>(), Art::KnobSize::SH, layering, widget, value, degrees });
    out.push_back ({ std::make_unique<H>(), Art::KnobSize::LH, layering, widget, value, degrees });
}

// There are 11 families of 4 sizes each, 44 skins in all. The sample values reuse cases from the
// detent tables; for example, gain make-up index 10 gives 210 + 300 = 510, or 150.
TEST (KnobSkinClasses, EveryClassIsItsFamilyInItsSize)
{
    using L = KnobLayering;
    using W = KnobWidget;
    std::vector<NamedSkin> skins;
    addFamily<VorlKnobPotMeter_S_LnF, VorlKnobPotMeter_L_LnF, VorlKnobPotMeter_SH_LnF, VorlKnobPotMeter_LH_LnF> (skins, L::Cap, W::Knob, 0, 330.0f);
    addFamily<VorlKnobCompressRecovery_S_LnF, VorlKnobCompressRecovery_L_LnF, VorlKnobCompressRecovery_SH_LnF, VorlKnobCompressRecovery_LH_LnF> (skins, L::Pointer, W::Knob, 3, 45.0f);
    addFamily<VorlKnobGainMakeup_S_LnF, VorlKnobGainMakeup_L_LnF, VorlKnobGainMakeup_SH_LnF, VorlKnobGainMakeup_LH_LnF> (skins, L::Pointer, W::Knob, 10, 150.0f);
    addFamily<VorlKnobCompressThreshold_S_LnF, VorlKnobCompressThreshold_L_LnF, VorlKnobCompressThreshold_SH_LnF, VorlKnobCompressThreshold_LH_LnF> (skins, L::Pointer, W::Knob, 15, 105.0f);
    addFamily<VorlKnobCompressRatio_S_LnF, VorlKnobCompressRatio_L_LnF, VorlKnobCompressRatio_SH_LnF, VorlKnobCompressRatio_LH_LnF> (skins, L::Pointer, W::Knob, 4, 60.0f);
    addFamily<VorlKnobFastAttack_S_LnF, VorlKnobFastAttack_L_LnF, VorlKnobFastAttack_SH_LnF, VorlKnobFastAttack_LH_LnF> (skins, L::Cap, W::Knob, 0, 179.0f);
    addFamily<VorlKnobLimitLevel_S_LnF, VorlKnobLimitLevel_L_LnF, VorlKnobLimitLevel_SH_LnF, VorlKnobLimitLevel_LH_LnF> (skins, L::Pointer, W::Knob, 16, 120.0f);
    addFamily<VorlKnobLimitRecovery_S_LnF, VorlKnobLimitRecovery_L_LnF, VorlKnobLimitRecovery_SH_LnF, VorlKnobLimitRecovery_LH_LnF> (skins, L::Pointer, W::Knob, 1, 345.0f);
    addFamily<BlueKnobSmallLnF, BlueKnobLargeLnF, BlueKnobHugeSmallLnF, BlueKnobHugeLargeLnF> (skins, L::Cap, W::Rotary, 24, 210.0f);
    addFamily<GreyKnobSmallLnF, GreyKnobLargeLnF, GreyKnobHugeSmallLnF, GreyKnobHugeLargeLnF> (skins, L::Cap, W::Rotary, 24, 210.0f);
    addFamily<RedKnobSmallLnF, RedKnobLargeLnF, RedKnobHugeSmallLnF, RedKnobHugeLargeLnF> (skins, L::Cap, W::Rotary, 24, 210.0f);

    ASSERT_EQ (skins.size(), 44u);
    for (size_t i = 0; i < skins.size(); ++i)
    {
        const auto& s = skins[i];
        const auto& family = s.skin->getFamily();
        EXPECT_EQ (s.skin->getSize(), s.size) << i;
        EXPECT_EQ (family.layering, s.layering) << i;
        EXPECT_EQ (family.widget, s.widget) << i;
        // degrees is called without a sweep; the 210 expected for the continuous families is the
        // value over a 300-degree sweep.
        EXPECT_NEAR (family.angle.degrees (s.value), s.degrees, 0.01f) << i;
        // A legend exists only for the stepped VorlKnob families and never for the continuous
        // rotaries.
        EXPECT_EQ (family.legend.has_value(), s.widget == W::Knob) << i;
    }

    // By the push order, the Blue, Grey and Red families are families 8, 9 and 10, so their S
    // skins sit at indices 32, 36 and 40.
    EXPECT_EQ (skins[32].skin->getFamily().capColour, Art::CapLayer::BlueCap);
    EXPECT_EQ (skins[36].skin->getFamily().capColour, Art::CapLayer::GreyCap);
    EXPECT_EQ (skins[40].skin->getFamily().capColour, Art::CapLayer::RedCap);
}

TEST (KnobSkinClasses, CatalogueBlocksPerLayeringAndSize)
{
    // Families of one layering name the same knob blocks; only legends are their own.
    for (auto size : { Art::KnobSize::S, Art::KnobSize::L, Art::KnobSize::SH, Art::KnobSize::LH })
    {
        // Equal data pointers mean two families refer to the very same catalogue block, not merely
        // to blocks with equal contents.
        const auto threshold = KnobBlocks::fromArt (KnobFamily::compressThreshold(), size);
        const auto limit = KnobBlocks::fromArt (KnobFamily::limitLevel(), size);
        EXPECT_EQ (threshold.pointer.data, limit.pointer.data);
        EXPECT_EQ (threshold.pointerShadow.data, limit.pointerShadow.data);
        EXPECT_EQ (threshold.recallMark.data, limit.recallMark.data);

        const auto meter = KnobBlocks::fromArt (KnobFamily::potMeter(), size);
        const auto grey = KnobBlocks::fromArt (KnobFamily::continuous (Art::CapLayer::GreyCap), size);
        EXPECT_EQ (meter.cap.data, grey.cap.data);
        EXPECT_EQ (meter.shadow.data, grey.shadow.data);

        const bool big = ImageKnobLnF::isBig (size);
        if (big)
        {
            EXPECT_FALSE (meter.haloMark.isValid());   // the big sizes carry no halo
            // Each layering has its mark on its own rim.
            EXPECT_NE (meter.recallMark.data, threshold.recallMark.data);
            EXPECT_EQ (meter.recallMark.data, grey.recallMark.data);
        }
        EXPECT_FALSE (grey.legend.isValid());
    }
}

// Two separate decode calls on the same blocks must return images that share pixel data, while
// different blocks must still give different images.
TEST (KnobSkinClasses, TwoSkinsDecodingOneBlockShareOneImage)
{
    const auto capPng = png (dotAtTwelve (side, capColour, radius));
    const auto markPng = png (dotAtTwelve (side, markColour, radius));

    KnobBlocks blocks;
    blocks.cap = { capPng.getData(), (int) capPng.getSize() };
    blocks.recallMark = { markPng.getData(), (int) markPng.getSize() };

    ImageKnobLnF meter (KnobFamily::potMeter(), Art::KnobSize::S, blocks.decode());
    ImageKnobLnF attack (KnobFamily::fastAttack(), Art::KnobSize::S, blocks.decode());

    ASSERT_TRUE (meter.getLayers().cap.isValid());
    EXPECT_EQ (meter.getLayers().cap.getPixelData(), attack.getLayers().cap.getPixelData());
    EXPECT_EQ (meter.getLayers().recallMark.getPixelData(), attack.getLayers().recallMark.getPixelData());
    EXPECT_NE (meter.getLayers().cap.getPixelData(), meter.getLayers().recallMark.getPixelData());
    // The shadow block was never filled in, so it decodes to an invalid image, which the skin then
    // skips.
    EXPECT_FALSE (meter.getLayers().shadow.isValid());   // an empty block leaves its layer out
}

// The test is skipped when the catalogue has no art; otherwise the cap and halo art must be shared
// by stepped and continuous families alike.
TEST (KnobSkinClasses, GeneratedArtIsSharedAcrossFamilies)
{
    VorlKnobPotMeter_S_LnF meter;
    VorlKnobFastAttack_S_LnF attack;
    GreyKnobSmallLnF grey;
    if (! meter.getLayers().cap.isValid())
        GTEST_SKIP() << "the catalogue carries no knob art yet";

    EXPECT_EQ (meter.getLayers().cap.getPixelData(), attack.getLayers().cap.getPixelData());
    EXPECT_EQ (meter.getLayers().cap.getPixelData(), grey.getLayers().cap.getPixelData());
    EXPECT_EQ (meter.getLayers().haloMark.getPixelData(), grey.getLayers().haloMark.getPixelData());
    EXPECT_EQ (meter.getLayers().cap.getWidth(), 58);
}

// Every valid layer image of all 44 skins is counted, and its pixel data pointer is collected to
// count distinct images. The value and degree arguments are not read here.
TEST (KnobSkinClasses, AllKnobSkinsHoldSixtyDistinctImages)
{
    std::vector<NamedSkin> skins;
    using L = KnobLayering;
    using W = KnobWidget;
    addFamily<VorlKnobPotMeter_S_LnF, VorlKnobPotMeter_L_LnF, VorlKnobPotMeter_SH_LnF, VorlKnobPotMeter_LH_LnF> (skins, L::Cap, W::Knob, 0, 0);
    addFamily<VorlKnobCompressRecovery_S_LnF, VorlKnobCompressRecovery_L_LnF, VorlKnobCompressRecovery_SH_LnF, VorlKnobCompressRecovery_LH_LnF> (skins, L::Pointer, W::Knob, 0, 0);
    addFamily<VorlKnobGainMakeup_S_LnF, VorlKnobGainMakeup_L_LnF, VorlKnobGainMakeup_SH_LnF, VorlKnobGainMakeup_LH_LnF> (skins, L::Pointer, W::Knob, 0, 0);
    addFamily<VorlKnobCompressThreshold_S_LnF, VorlKnobCompressThreshold_L_LnF, VorlKnobCompressThreshold_SH_LnF, VorlKnobCompressThreshold_LH_LnF> (skins, L::Pointer, W::Knob, 0, 0);
    addFamily<VorlKnobCompressRatio_S_LnF, VorlKnobCompressRatio_L_LnF, VorlKnobCompressRatio_SH_LnF, VorlKnobCompressRatio_LH_LnF> (skins, L::Pointer, W::Knob, 0, 0);
    addFamily<VorlKnobFastAttack_S_LnF, VorlKnobFastAttack_L_LnF, VorlKnobFastAttack_SH_LnF, VorlKnobFastAttack_LH_LnF> (skins, L::Cap, W::Knob, 0, 0);
    addFamily<VorlKnobLimitLevel_S_LnF, VorlKnobLimitLevel_L_LnF, VorlKnobLimitLevel_SH_LnF, VorlKnobLimitLevel_LH_LnF> (skins, L::Pointer, W::Knob, 0, 0);
    addFamily<VorlKnobLimitRecovery_S_LnF, VorlKnobLimitRecovery_L_LnF, VorlKnobLimitRecovery_SH_LnF, VorlKnobLimitRecovery_LH_LnF> (skins, L::Pointer, W::Knob, 0, 0);
    addFamily<BlueKnobSmallLnF, BlueKnobLargeLnF, BlueKnobHugeSmallLnF, BlueKnobHugeLargeLnF> (skins, L::Cap, W::Rotary, 0, 0);
    addFamily<GreyKnobSmallLnF, GreyKnobLargeLnF, GreyKnobHugeSmallLnF, GreyKnobHugeLargeLnF> (skins, L::Cap, W::Rotary, 0, 0);
    addFamily<RedKnobSmallLnF, RedKnobLargeLnF, RedKnobHugeSmallLnF, RedKnobHugeLargeLnF> (skins, L::Cap, W::Rotary, 0, 0);

    std::set<const juce::ImagePixelData*> distinct;
    int references = 0;
    for (const auto& s : skins)
    {
        const auto& l = s.skin->getLayers();
        for (const auto* image : { &l.legend, &l.cap, &l.shadow, &l.skirt, &l.pointerShadow, &l.body,
                                   &l.pointer, &l.recallMark, &l.haloMark })
            if (image->isValid())
            {
                distinct.insert (image->getPixelData());
                ++references;
            }
    }

    if (references == 0)
        GTEST_SKIP() << "the catalogue carries no knob art yet";

    // 32 Kovo skins: 6 images each (S, L) or 4 plus a legend (SH, LH); 12 continuous: 4 or 3.
    EXPECT_EQ (references, 128 + 48 + 42);
    EXPECT_EQ (distinct.size(), 60u);
}

// liveValue 99 runs past every detent table and storedValue 255 is the largest byte, so both go
// through the clamping path. isCurrentPot is set as well, which asks the big sizes for a halo they
// do not have. Only completion without a crash is checked.
TEST (KnobSkinClasses, CatalogueSkinsDrawWithoutCrashingInEverySize)
{
    // With or without generated art, every skin draws its knob (missing layers are skipped).
    VorlKnob knob ("k");
    knob.liveValue = 99;      // past every table
    knob.storedValue = 255;
    knob.isCurrentPot = 1;
    VorlKnobLimitLevel_LH_LnF limit;
    VorlKnobPotMeter_SH_LnF meter;
    RedKnobSmallLnF red;
    VorlRotary rotary ("r");

    draw (limit, knob);
    draw (meter, knob);
    draw (red, rotary);
    SUCCEED();
}
}
