/*
 * Checks the fader geometry in FaderLayout, the way SliderLnF draws a VorlSlider from that
 * geometry, and how VorlSlider owns its skin. compute takes a width, a height, a stored value and
 * a live value, and returns the marker and cap positions; one test recomputes the formula on its
 * own. The skin tests call drawLinearSlider directly into an image and sample pixels at the
 * positions compute gives. The last tests check that the fader installs its own skin and detaches
 * it before deleting it.
 */
#include "FaderLayout.h"
#include "SliderLnF.h"
#include "TestSupport.h"
#include "VorlSlider.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace
{
TEST (FaderLayout, SmallFaderAtZero)
{
    // A height of 400 is small. With both values 0, the marker sits at 400 - 13 = 387 and the cap
    // at 400 - 50 = 350.
    const auto l = FaderLayout::compute (49, 400, 0, 0);
    EXPECT_FALSE (l.large);
    EXPECT_EQ (l.scale, 220);
    EXPECT_EQ (l.markerX, 0);
    EXPECT_EQ (l.markerY, 387);
    EXPECT_EQ (l.markerWidth, 49);
    EXPECT_EQ (l.markerThickness, 4);
    EXPECT_EQ (l.capX, 5);
    EXPECT_EQ (l.capY, 350);
}

TEST (FaderLayout, FirstLargeHeightIs401)
{
    // Heights above 400 use the large layout.
    EXPECT_FALSE (FaderLayout::isLarge (400));
    EXPECT_TRUE (FaderLayout::isLarge (401));

    // The large layout uses scale 232, a 6-pixel marker, a cap at x 3, and offsets of 31 and 89
    // from the bottom.
    const auto l = FaderLayout::compute (70, 401, 0, 0);
    EXPECT_TRUE (l.large);
    EXPECT_EQ (l.scale, 232);
    EXPECT_EQ (l.markerThickness, 6);
    EXPECT_EQ (l.capX, 3);
    EXPECT_EQ (l.markerY, 401 - 31);   // H - p - 31
    EXPECT_EQ (l.capY, 401 - 89);      // H - p - 89
}

TEST (FaderLayout, ValuesMoveAlongTheTravel)
{
    struct Case { int height, stored, live; };
    for (auto c : { Case { 400, 107, 214 }, Case { 600, 214, 1 }, Case { 300, 50, 50 }, Case { 600, 0, 232 } })
    {
        // Half the cap height is 79 / 2 = 39 small or 60 large, and travel is the height minus
        // that. For example, height 400 with stored 107 gives travel 361, offset 107 / 220 × 361 =
        // 175.57, truncated to 175, and markerY = 400 - 175 - 13 = 212.
        const bool large = c.height > 400;
        const int half = (large ? 120 : 79) / 2;
        const int travel = c.height - half;
        const int scale = large ? 232 : 220;
        const int pStored = (int) ((double) c.stored / scale * travel);
        const int pLive = (int) ((double) c.live / scale * travel);

        const auto l = FaderLayout::compute (60, c.height, c.stored, c.live);
        EXPECT_EQ (l.markerY, c.height - pStored - (large ? 31 : 13)) << c.height << " " << c.stored;
        EXPECT_EQ (l.capY, c.height - pLive - (large ? 89 : 50)) << c.height << " " << c.live;
    }
}

TEST (FaderLayout, EqualValuesCentreMarkerOnCap)
{
    // Taking height 400 and value 0: the cap centre is 350 + 39.5 = 389.5 and the marker centre is
    // 387 + 2 = 389, within the 1-pixel tolerance.
    for (int height : { 300, 400, 401, 650 })
        for (int v : { 0, 50, 100, 214 })
        {
            const auto l = FaderLayout::compute (60, height, v, v);
            const float capHeight = l.large ? 120.0f : 79.0f;
            const float capCentre = (float) l.capY + capHeight * 0.5f;
            const float markerCentre = (float) l.markerY + (float) l.markerThickness * 0.5f;
            EXPECT_NEAR (markerCentre, capCentre, 1.0f) << height << " " << v;
        }
}

TEST (FaderLayout, TravelOffsetTruncatesTowardZero)
{
    // The offset is 361 / 220 ≈ 1.64, truncated to 1. For -1 it becomes -1, not -2 as rounding
    // down would give.
    EXPECT_EQ (FaderLayout::travelOffset (1, 220, 361), 1);     // 1.64
    EXPECT_EQ (FaderLayout::travelOffset (220, 220, 361), 361);
    EXPECT_EQ (FaderLayout::travelOffset (-1, 220, 361), -1);   // -1.64 toward zero
}

//==============================================================================
const juce::Colour grey { 0xFF808080 }, red { 0xFFFF0000 }, marker { 0xFFFF00FF };
const juce::Colour smallGrey { 0xFF606060 }, smallRed { 0xFFC00000 };

// Each picture gets its own colour and the nominal cap size, 62 by 120 large or 41 by 79 small.
SliderLnF::Pictures testPictures()
{
    SliderLnF::Pictures p;
    p.largeCap = solidDrawable (62, 120, grey);
    p.largeRedCap = solidDrawable (62, 120, red);
    p.smallCap = solidDrawable (41, 79, smallGrey);
    p.smallRedCap = solidDrawable (41, 79, smallRed);
    p.marker = solidDrawable (25, 12, marker);
    return p;
}

// The slider position arguments are zero, so any position in the result must come from the fader's
// own stored and live values.
juce::Image drawFader (SliderLnF& skin, VorlSlider& fader, int w, int h)
{
    fader.setBounds (0, 0, w, h);
    return render (w, h, [&] (juce::Graphics& g)
    {
        skin.drawLinearSlider (g, 0, 0, w, h, 0.0f, 0.0f, 0.0f, juce::Slider::LinearVertical, fader);
    });
}

TEST (SliderSkin, SmallFaderDrawsMarkerThenCap)
{
    SliderLnF skin (testPictures());
    VorlSlider fader ("F1");
    fader.storedValue = 214;
    fader.liveValue = 0;

    // Stored 214 gives offset 351 and a marker at y 36 spanning all 51 columns. Live 0 puts the
    // 41-wide cap at (5, 350), covering columns 5 to 45.
    const auto image = drawFader (skin, fader, 51, 400);
    const auto l = FaderLayout::compute (51, 400, 214, 0);
    EXPECT_TRUE (near (image.getPixelAt (25, l.markerY + 1), marker));
    EXPECT_TRUE (near (image.getPixelAt (0, l.markerY), marker));
    EXPECT_TRUE (near (image.getPixelAt (50, l.markerY + 3), marker));
    EXPECT_EQ (image.getPixelAt (25, l.markerY + 4).getAlpha(), 0);   // 4 pixels thick
    EXPECT_TRUE (near (image.getPixelAt (5, 350), smallGrey));
    EXPECT_TRUE (near (image.getPixelAt (45, 399), smallGrey));
    EXPECT_EQ (image.getPixelAt (46, 399).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (4, 360).getAlpha(), 0);
    EXPECT_FALSE (contains (image, red));
}

TEST (SliderSkin, CapCoversMarkerAtEqualValues)
{
    SliderLnF skin (testPictures());
    VorlSlider fader ("F1");
    fader.storedValue = fader.liveValue = 100;

    const auto image = drawFader (skin, fader, 51, 400);
    const auto l = FaderLayout::compute (51, 400, 100, 100);
    // At x 20 the cap hides the marker, so the marker is drawn first. At x 1, left of the cap at x
    // 5, the marker still shows.
    EXPECT_TRUE (near (image.getPixelAt (20, l.markerY + 1), smallGrey));
    EXPECT_TRUE (near (image.getPixelAt (1, l.markerY + 1), marker));   // left of the cap
}

TEST (SliderSkin, RedCapBySizeMarkerUnchanged)
{
    SliderLnF skin (testPictures());
    VorlSlider fader ("Main");
    // The red cap is chosen in the size that matches the fader, and the marker does not change.
    fader.useRedCap = 1;

    auto image = drawFader (skin, fader, 51, 400);
    EXPECT_TRUE (near (image.getPixelAt (5, 350), smallRed));
    EXPECT_FALSE (contains (image, smallGrey));
    EXPECT_TRUE (near (image.getPixelAt (2, 388), marker));

    image = drawFader (skin, fader, 70, 600);
    // At height 600 the large cap sits at (3, 511) and runs 120 rows, past the bottom edge.
    EXPECT_TRUE (near (image.getPixelAt (3, 600 - 89), red));
    EXPECT_TRUE (near (image.getPixelAt (64, 599), red));     // the cap reaches below the fader
    EXPECT_EQ (image.getPixelAt (65, 599).getAlpha(), 0);
    EXPECT_FALSE (contains (image, grey));
}

TEST (SliderSkin, MissingPicturesAreLeftOut)
{
    auto pictures = testPictures();
    // With the small cap picture missing, no cap is drawn, but the marker is still placed with the
    // nominal cap height.
    pictures.smallCap.reset();
    SliderLnF skin (std::move (pictures));
    VorlSlider fader ("F1");

    const auto image = drawFader (skin, fader, 51, 400);
    EXPECT_TRUE (near (image.getPixelAt (25, 388), marker));   // placed with the nominal cap height
    EXPECT_FALSE (contains (image, smallGrey));
}

TEST (SliderSkin, OnlyDrawsVorlSliders)
{
    SliderLnF skin (testPictures());
    juce::Slider plain ("p");
    // A plain juce::Slider is not a VorlSlider, so the skin must leave it blank.
    plain.setBounds (0, 0, 51, 400);
    const auto image = render (51, 400, [&] (juce::Graphics& g)
    {
        skin.drawLinearSlider (g, 0, 0, 51, 400, 0.0f, 0.0f, 0.0f, juce::Slider::LinearVertical, plain);
    });
    EXPECT_TRUE (isBlank (image));
}

TEST (VorlSlider, OwnsAndDetachesItsSkin)
{
    VorlSlider fader ("F1");
    EXPECT_EQ (fader.storedValue, 0);
    EXPECT_EQ (fader.useRedCap, 0);
    ASSERT_NE (fader.faderSkin, nullptr);
    // The fader uses the skin it owns as its own look-and-feel.
    EXPECT_EQ (&fader.getLookAndFeel(), fader.faderSkin.get());
}

TEST (VorlSlider, DestructionDetachesBeforeDeletingTheSkin)
{
    // A child hears the look-and-feel change the fader sends while detaching;
    // at that moment the skin must still exist and no longer be in use.
    struct Probe : juce::Component
    {
        bool notified = false, skinAlive = false;
        juce::LookAndFeel* seen = nullptr;

        void lookAndFeelChanged() override
        {
            if (auto* fader = dynamic_cast<VorlSlider*> (getParentComponent()))
            {
                notified = true;
                skinAlive = fader->faderSkin != nullptr;
                seen = &fader->getLookAndFeel();
            }
        }
    };

    // The probe is declared before the fader, so it outlives the fader and can record what happens
    // while the fader is destroyed.
    Probe probe;
    {
        VorlSlider fader ("F1");
        fader.addChildComponent (probe);
        // Clears any notice received while attaching, so only the one sent during destruction
        // counts.
        probe.notified = false;
    }
    EXPECT_TRUE (probe.notified);
    EXPECT_TRUE (probe.skinAlive);
    // By then the fader already reports the default look-and-feel, so its own skin is no longer in
    // use.
    EXPECT_EQ (probe.seen, &juce::LookAndFeel::getDefaultLookAndFeel());
}

TEST (VorlSlider, PaintsThroughItsOwnSkin)
{
    VorlSlider fader ("F1");
    fader.setSliderStyle (juce::Slider::LinearVertical);
    // With no text box, the fader keeps its whole area for the track.
    fader.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    fader.setBounds (0, 0, 51, 400);
    // The generated art may be missing; the fader still paints without error.
    renderComponent (fader);
    SUCCEED();
}
}
