/*
 * Checks the switch, LED, lamp, tool-bar, block and rack-tile skins by painting real widgets into
 * images and sampling pixels. The helpers give each face, LED, lamp or overlay kind its own solid
 * colour, so a single sampled pixel shows which picture a skin chose. `paint` attaches a skin,
 * sizes the widget, renders it and then detaches the skin again. Faces are read at the corner
 * pixel, overlays and LEDs at the middle pixel, and captions by searching a region for dark
 * pixels. Several tests also call a skin's static lookup, so that the lookup and the drawing must
 * agree.
 */
#include "FaskLampLnF.h"
#include "LedButtonLnF.h"
#include "SwitchButtonLnF.h"
#include "TestSupport.h"
#include "VorlButton.h"
#include "VorlButtonRackPresent.h"
#include "VorlButtonToolBar.h"
#include "VorlButtonToolBar2.h"
#include "VorlButtonWithImage2.h"
#include "VorlButtonWithRack.h"
#include "VorlTextButton.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace
{
// Face colours in Art::SwitchFace order: grey, yellow, red, marked, green.
const std::array<juce::Colour, 5> faceColours { juce::Colour (0xFF808080), juce::Colour (0xFFFFFF00),
                                                juce::Colour (0xFFFF0000), juce::Colour (0xFF804000),
                                                juce::Colour (0xFF00FF00) };

// The blue channel stays at 255 and red is kind * 25, so kinds 0 to 10 all differ and stay below
// 256. For example, kind 9 gives red 225.
juce::Colour overlayColour (int kind) { return juce::Colour ((juce::uint8) (kind * 25), 0, 255); }

// An overlay: transparent with a block of its own colour in the middle.
std::unique_ptr<juce::Drawable> overlay (int kind)
{
    // The 9 by 9 block spans 12 to 20 on a 33 by 33 picture, which covers its centre pixel 16 and
    // leaves the edges transparent so the face shows around it.
    auto image = solid (33, 33, juce::Colours::transparentBlack);
    juce::Graphics g (image);
    g.setColour (overlayColour (kind));
    g.fillRect (12, 12, 9, 9);
    auto d = std::make_unique<juce::DrawableImage>();
    d->setImage (image);
    return d;
}

// Slot 0 of the overlays and any slot above lastKind stay empty, so kind 0 never has a picture.
// The overlays array must hold at least lastKind + 1 slots; the tests use 9.
SwitchButtonLnF::Pictures switchPictures (int lastKind)
{
    SwitchButtonLnF::Pictures p;
    // The same i indexes faceColours, so this relies on faces having no more than five slots.
    for (size_t i = 0; i < p.faces.size(); ++i)
        p.faces[i] = solidDrawable (33, 33, faceColours[i]);
    for (int k = 1; k <= lastKind; ++k)
        p.overlays[(size_t) k] = overlay (k);
    return p;
}

// The skin is detached before returning, so no widget keeps a pointer to a skin that goes out of
// scope before it.
juce::Image paint (juce::Component& c, juce::LookAndFeel& skin, int w, int h)
{
    c.setLookAndFeel (&skin);
    c.setBounds (0, 0, w, h);
    auto image = renderComponent (c);
    c.setLookAndFeel (nullptr);
    return image;
}

// Samples one pixel in from the top-left, where only the face background shows and no overlay
// reaches.
juce::Colour corner (const juce::Image& image) { return image.getPixelAt (1, 1); }
// For a 49 by 49 paint this is pixel (24, 24).
juce::Colour middle (const juce::Image& image) { return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2); }

//==============================================================================
TEST (SwitchSkin, FaceByColourState)
{
    // Overlays run up to kind 6, and the name is not drawn as text.
    SwitchButtonLnF skin (switchPictures (6), 6, false);
    VorlButton button ("Mute", 0);

    // Each pair is colourState then expected face index. State 3 gives yellow (1), 5 gives red (2)
    // and 6 gives marked (3). States 1, 2, 4 and 7, and also the out-of-range -1 and 99, all fall
    // to green (4).
    const std::vector<std::pair<int, int>> cases { { 0, 0 }, { 1, 4 }, { 2, 4 }, { 3, 1 }, { 4, 4 },
                                                   { 5, 2 }, { 6, 3 }, { 7, 4 }, { -1, 4 }, { 99, 4 } };
    for (auto [state, face] : cases)
    {
        button.colourState = state;
        // Each case checks both the painted corner and the static faceFor, so drawing and lookup
        // must agree.
        EXPECT_TRUE (near (corner (paint (button, skin, 49, 49)), faceColours[(size_t) face])) << state;
        EXPECT_EQ (SwitchButtonLnF::faceFor (state), (Art::SwitchFace) face) << state;
    }
}

TEST (SwitchSkin, LargeDrawsOverlaysOneToSixOnly)
{
    // Pictures exist up to kind 9 but the skin stops at 6, so kinds 7 to 9 show that the limit
    // comes from the skin's setting and not from which pictures exist.
    SwitchButtonLnF skin (switchPictures (9), 6, false);
    VorlButton button ("Mon", 0);

    for (int kind = 0; kind <= 10; ++kind)
    {
        button.labelKind = kind;
        const auto image = paint (button, skin, 49, 49);
        // Kind 0 and kinds 7 to 10 must show the plain grey face of colourState 0 at the centre,
        // with no name text because text is off.
        if (kind >= 1 && kind <= 6)
            EXPECT_TRUE (near (middle (image), overlayColour (kind))) << kind;
        else
            EXPECT_TRUE (near (middle (image), faceColours[0])) << kind;   // face only, no text
    }
}

TEST (SwitchSkin, SmallDrawsOverlaysOneToNineElseTheName)
{
    // Overlays run up to kind 9, and the name is drawn when no overlay applies.
    SwitchButtonLnF skin (switchPictures (9), 9, true);
    // At 33 by 33 the button matches the picture size, so the overlay block lands on the sampled
    // middle.
    VorlButton button ("MIX", 9);
    EXPECT_TRUE (near (middle (paint (button, skin, 33, 33)), overlayColour (9)));

    button.labelKind = 0;
    // The larger 66 by 66 size leaves room for the name text, which the region search then finds.
    const auto named = paint (button, skin, 66, 66);
    EXPECT_TRUE (contains (named, juce::Colours::black, 60));     // the name, drawn in black
    // Kind 0 has no overlay slot, so no overlay colour may appear beside the name.
    EXPECT_FALSE (contains (named, overlayColour (1), 10));

    // A kind whose overlay did not decode falls back to the name as well.
    auto pictures = switchPictures (9);
    // Emptying slot 7 stands for an overlay that failed to load, which must send kind 7 back to
    // the name.
    pictures.overlays[7].reset();
    SwitchButtonLnF missing (std::move (pictures), 9, true);
    button.labelKind = 7;
    EXPECT_TRUE (contains (paint (button, missing, 66, 66), juce::Colours::black, 60));
}

TEST (SwitchSkin, NamedClassesAreConfiguredPerView)
{
    // These classes supply their own pictures and settings, so only the configured limits are
    // checked here.
    VorlButtonLargeLnF large;
    VorlButtonSmallLnF small;
    EXPECT_EQ (large.getLastLabelKind(), 6);
    EXPECT_FALSE (large.drawsNameAsText());
    EXPECT_EQ (small.getLastLabelKind(), 9);
    EXPECT_TRUE (small.drawsNameAsText());

    // This only proves that painting completes; SUCCEED records the pass.
    VorlButton button ("Solo", 0);
    // With or without generated art the skins draw without fault.
    paint (button, large, 49, 49);
    paint (button, small, 33, 33);
    SUCCEED();
}

TEST (SwitchSkin, InteractionStatesLookLikeAPlainButton)
{
    SwitchButtonLnF skin (switchPictures (6), 6, false);
    VorlButton button ("Rec", 2);
    button.colourState = 3;
    // This baseline has colourState 3 and labelKind 2; every later paint must match it pixel for
    // pixel.
    const auto plain = paint (button, skin, 49, 49);

    button.setState (juce::Button::buttonOver);
    EXPECT_TRUE (sameImage (plain, paint (button, skin, 49, 49)));
    button.setState (juce::Button::buttonDown);
    EXPECT_TRUE (sameImage (plain, paint (button, skin, 49, 49)));
    // The toggle and the disabled state are added on top of each other, and the image still must
    // not change, so the skin draws from colourState and labelKind alone.
    button.setState (juce::Button::buttonNormal);
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (sameImage (plain, paint (button, skin, 49, 49)));
    button.setEnabled (false);
    EXPECT_TRUE (sameImage (plain, paint (button, skin, 49, 49)));
}

//==============================================================================
// LED colours in Art::Led order: off, red, blue, green, yellow.
const std::array<juce::Colour, 5> ledColours { juce::Colour (0xFF303030), juce::Colour (0xFFFF0000),
                                               juce::Colour (0xFF0000FF), juce::Colour (0xFF00FF00),
                                               juce::Colour (0xFFFFFF00) };

TEST (LedSkin, LitAndColourStatePickTheLed)
{
    // There are five slots, one per entry of ledColours in Art::Led order.
    LedButtonLnF::Pictures pictures;
    for (size_t i = 0; i < pictures.size(); ++i)
        pictures[i] = solidDrawable (14, 14, ledColours[i]);
    LedButtonLnF skin (std::move (pictures));
    VorlButton led ("Led", 0);

    struct Case { int lit, state, led; };
    // With lit 0 the LED stays off whatever the state. With any non-zero lit (1, 2 or 255),
    // colourState 1 to 4 picks that LED directly, and states 0, 5 and 6 are off. For example, lit
    // 1 with state 3 gives green.
    for (auto c : { Case { 0, 1, 0 }, Case { 0, 3, 0 }, Case { 1, 0, 0 }, Case { 1, 1, 1 }, Case { 1, 2, 2 },
                    Case { 1, 3, 3 }, Case { 1, 4, 4 }, Case { 1, 5, 0 }, Case { 1, 6, 0 }, Case { 2, 3, 3 },
                    Case { 255, 4, 4 } })
    {
        // The cast keeps 255 intact, since it fits in a uint8.
        led.lit = (std::uint8_t) c.lit;
        led.colourState = c.state;
        EXPECT_TRUE (near (middle (paint (led, skin, 20, 20)), ledColours[(size_t) c.led])) << c.lit << "/" << c.state;
        EXPECT_EQ (LedButtonLnF::ledFor (c.lit, c.state), (Art::Led) c.led);
    }
}

TEST (LampSkin, OnlyZeroAndTwoAreNotRed)
{
    // Three lamp pictures, indexed 0 to 2.
    const std::array<juce::Colour, 3> lampColours { juce::Colour (0xFFF0F0F0), juce::Colour (0xFFFFFF80),
                                                    juce::Colour (0xFFFF4060) };
    FaskLampLnF::Pictures pictures;
    for (size_t i = 0; i < pictures.size(); ++i)
        pictures[i] = solidDrawable (48, 48, lampColours[i]);
    FaskLampLnF skin (std::move (pictures));
    VorlButton lamp ("Cut", 0);

    // State 0 picks picture 0 and state 2 picks picture 1; every other state, including the
    // negative -4, picks picture 2.
    for (auto [state, expected] : std::vector<std::pair<int, int>> { { 0, 0 }, { 1, 2 }, { 2, 1 }, { 3, 2 },
                                                                     { 4, 2 }, { 5, 2 }, { 6, 2 }, { -4, 2 } })
    {
        lamp.colourState = state;
        lamp.lit = 0;    // not read
        EXPECT_TRUE (near (middle (paint (lamp, skin, 72, 72)), lampColours[(size_t) expected])) << state;
    }

    // A widget of another class gets nothing drawn.
    VorlTextButton other ("x");
    EXPECT_TRUE (isBlank (paint (other, skin, 48, 48)));
}

TEST (ImageButtonSkins, WrongWidgetClassDrawsNothing)
{
    SwitchButtonLnF switches (switchPictures (6), 6, true);
    LedButtonLnF::Pictures ledPictures;
    // Only slot 0 is filled; that is enough, because nothing should be drawn for a foreign widget.
    ledPictures[0] = solidDrawable (14, 14, ledColours[0]);
    LedButtonLnF leds (std::move (ledPictures));
    VorlTextButton other ("Name");

    EXPECT_TRUE (isBlank (paint (other, switches, 33, 33)));
    EXPECT_TRUE (isBlank (paint (other, leds, 14, 14)));

    // The drawing skins likewise leave a widget of another class alone.
    VorlButtonToolBar toolBar;
    VorlButtonToolBar2 blocks;
    VorlButtonRackPresent racks;
    VorlButtonWithImage sideButton ("Home", {});
    // State 3 would draw a filled background on the tool-bar skin, so a blank result here comes
    // from the class check and not from the state.
    sideButton.state = 3;
    EXPECT_TRUE (isBlank (paint (other, toolBar, 60, 60)));
    EXPECT_TRUE (isBlank (paint (sideButton, blocks, 60, 60)));
    EXPECT_TRUE (isBlank (paint (sideButton, racks, 60, 60)));
}

//==============================================================================
const juce::Colour pictureColour { 0xFF2040FF };

TEST (ToolBarSkin, BackgroundByStateHoverAndPress)
{
    VorlButtonToolBar skin;
    VorlButtonWithImage button ("", {});

    // The fields are the side button's state, the framework look, the expected fill at (5, 5), and
    // whether a black outline is expected at the left edge.
    struct Case { int state; juce::Button::ButtonState look; juce::uint32 fill; bool outline; };
    // State 0 takes its fill from hover or press. State 3 keeps its fill whatever the look. States
    // 1 and 7 fill black with no separate outline.
    for (auto c : { Case { 0, juce::Button::buttonDown, 0xFFC4141A, true },
                    Case { 0, juce::Button::buttonOver, 0xFFFFFFFF, true },
                    Case { 3, juce::Button::buttonNormal, 0xFFC4141A, true },
                    Case { 3, juce::Button::buttonOver, 0xFFC4141A, true },
                    Case { 1, juce::Button::buttonDown, 0xFF000000, false },
                    Case { 7, juce::Button::buttonNormal, 0xFF000000, false } })
    {
        button.state = c.state;
        button.setState (c.look);
        const auto image = paint (button, skin, 120, 120);
        EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (c.fill)) << c.state << "/" << (int) c.look;
        // Pixel (0, 60) is on the left edge at mid-height. Without an outline it must simply equal
        // the fill.
        EXPECT_EQ (image.getPixelAt (0, 60), juce::Colour (c.outline ? 0xFF000000 : c.fill)) << c.state;
    }

    // State 0 with a normal look draws nothing at all.
    button.state = 0;
    button.setState (juce::Button::buttonNormal);
    EXPECT_TRUE (isBlank (paint (button, skin, 120, 120)));    // the parent shows through
}

TEST (ToolBarSkin, PictureAndCaptionLayouts)
{
    VorlButtonToolBar skin;
    VorlButtonWithImage button ("Start", solid (8, 8, pictureColour));

    auto image = paint (button, skin, 120, 120);
    // The default layout centres the picture at (50, 24, 20, 20) in a 120-wide button, with the
    // caption below it in rows 48 to 87.
    EXPECT_TRUE (near (image.getPixelAt (60, 34), pictureColour));          // (50, 24, 20, 20)
    EXPECT_FALSE (near (image.getPixelAt (21, 20), pictureColour));
    EXPECT_TRUE (containsIn (image, { 0, 48, 120, 40 }, juce::Colours::black, 60));   // caption
    // After painting, the skin holds the image it last drew.
    EXPECT_EQ (skin.heldImage, button.image);

    // With imageBeside set, the picture moves to the left at (10.9, 10, 20, 20) and the caption
    // sits to its right.
    button.imageBeside = 1;
    image = paint (button, skin, 120, 120);
    EXPECT_TRUE (near (image.getPixelAt (21, 20), pictureColour));          // (10.9, 10, 20, 20)
    EXPECT_FALSE (near (image.getPixelAt (60, 34), pictureColour));
    EXPECT_TRUE (containsIn (image, { 30, 40, 80, 40 }, juce::Colours::black, 60));

    button.setImage ({});
    image = paint (button, skin, 120, 120);
    EXPECT_FALSE (contains (image, pictureColour));
    // Painting with no picture also clears what the skin held from the earlier paint.
    EXPECT_FALSE (skin.heldImage.isValid());
}

TEST (ToolBarSkin, DisabledShowsBackgroundOnly)
{
    VorlButtonToolBar skin;
    VorlButtonWithImage button ("Exit", solid (8, 8, pictureColour));
    // Disabled with state 0, the button draws nothing at all.
    button.setEnabled (false);
    EXPECT_TRUE (isBlank (paint (button, skin, 120, 120)));

    button.state = 3;
    const auto image = paint (button, skin, 120, 120);
    EXPECT_FALSE (contains (image, pictureColour));
    // The region is inset by 2 pixels so the black outline at the edges is not counted as caption
    // text.
    EXPECT_FALSE (containsIn (image, { 2, 2, 116, 116 }, juce::Colours::black, 60));
}

//==============================================================================
TEST (ToolBar2Skin, BlockFillsByStateAndColourKeeping)
{
    VorlButtonToolBar2 skin;
    VorlButtonWithImage2 block ("", {});
    block.fill = juce::Colour (0xFF3366F0);

    struct Case { int state; juce::Button::ButtonState look; int keep; juce::uint32 fill; };
    // With keepColour 0, hover scales each channel to two thirds, truncated: 0x33 (51) becomes 34
    // (0x22), 0x66 (102) becomes 68 (0x44), and 0xF0 (240) becomes 160 (0xA0). Press gives
    // half-transparent white. With keepColour 1 the fill stays as set.
    for (auto c : { Case { 0, juce::Button::buttonNormal, 0, 0xFF3366F0 },
                    Case { 0, juce::Button::buttonOver, 0, 0xFF2244A0 },      // two thirds, truncated
                    Case { 0, juce::Button::buttonDown, 0, 0x80FFFFFF },
                    Case { 0, juce::Button::buttonOver, 1, 0xFF3366F0 },
                    Case { 0, juce::Button::buttonDown, 1, 0xFF3366F0 },
                    Case { 3, juce::Button::buttonOver, 0, 0xFFC4141A } })
    {
        block.state = c.state;
        block.keepColour = (std::uint8_t) c.keep;
        block.setState (c.look);
        const auto image = paint (block, skin, 100, 60);
        // A tolerance of 2 absorbs rounding in the two-thirds scaling.
        EXPECT_TRUE (near (image.getPixelAt (5, 5), juce::Colour (c.fill), 2)) << c.state << "/" << (int) c.look << "/" << c.keep;
        // The left edge at mid-height is black in every case.
        EXPECT_EQ (image.getPixelAt (0, 30), juce::Colour (0xFF000000));
    }

    block.state = 2;
    // State 2 is expected to draw black across the top centre.
    EXPECT_EQ (paint (block, skin, 100, 60).getPixelAt (50, 5), juce::Colour (0xFF000000));
}

TEST (ToolBar2Skin, BlockPictureAndCaption)
{
    VorlButtonToolBar2 skin;
    VorlButtonWithImage2 block ("EQ", solid (8, 8, pictureColour));
    block.fill = juce::Colours::white;

    auto image = paint (block, skin, 100, 90);
    // The picture is placed at (10, 9, 80, 50), and the caption sits in rows 57 to 86.
    EXPECT_TRUE (near (image.getPixelAt (50, 30), pictureColour));    // (10, 9, 80, 50)
    EXPECT_TRUE (containsIn (image, { 0, 57, 100, 30 }, juce::Colours::black, 60));

    block.setEnabled (false);
    image = paint (block, skin, 100, 90);
    EXPECT_FALSE (contains (image, pictureColour));
    EXPECT_FALSE (containsIn (image, { 2, 2, 96, 86 }, juce::Colours::black, 60));
}

TEST (ToolBar2Skin, VerticalArrowRunsUpTheIntegerCentre)
{
    VorlButtonToolBar2 skin;
    VorlButtonWithImage2 arrow ("", {});
    arrow.isLine = 1;
    arrow.isVertical = 1;
    arrow.state = 3;    // not read by connectors

    // Both 40 / 2 and 41 / 2 give 20, so an odd width must not shift the line off the integer
    // centre.
    for (int width : { 40, 41 })
    {
        const auto image = paint (arrow, skin, width, 40);
        // The 2-pixel line covers columns 19 and 20, while column 21 stays clear.
        EXPECT_EQ (image.getPixelAt (19, 30).getAlpha(), 255) << width;   // 2 thick about x = 20
        EXPECT_EQ (image.getPixelAt (20, 30).getAlpha(), 255) << width;
        EXPECT_EQ (image.getPixelAt (21, 30).getAlpha(), 0) << width;
        // The head widens only near the top end, so (23, 6) is covered and (23, 30) is not.
        EXPECT_GT (image.getPixelAt (23, 6).getAlpha(), 0) << width;       // the head, at the top
        EXPECT_EQ (image.getPixelAt (23, 30).getAlpha(), 0) << width;
        EXPECT_FALSE (contains (image, juce::Colour (0xFFC4141A)));
    }
}

TEST (ToolBar2Skin, HorizontalLineWithoutHead)
{
    VorlButtonToolBar2 skin;
    VorlButtonWithImage2 line ("", {});
    line.isLine = 1;
    line.isArrow = 0;

    // A height of 21 puts the centre at row 10, and the 2-pixel line covers rows 9 and 10.
    const auto image = paint (line, skin, 60, 21);
    EXPECT_EQ (image.getPixelAt (55, 9).getAlpha(), 255);     // from (0, 10) to (60, 10)
    EXPECT_EQ (image.getPixelAt (55, 10).getAlpha(), 255);
    // With isArrow 0, nothing widens near the right end, where a head would otherwise be drawn.
    EXPECT_EQ (image.getPixelAt (55, 7).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (5, 12).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (30, 9), juce::Colour (0xFF000000));
}

//==============================================================================
const juce::Colour rackColour { 0xFFFF0000 };

// gtest builds a fresh fixture for each TEST_F, so a toggle or text set in one test never reaches
// another. The tile is 234 by 140 with a 50 by 21 red picture.
struct RackTile : ::testing::Test
{
    VorlButtonRackPresent skin;
    VorlButtonWithRack tile { "Rack1", solid (50, 21, rackColour) };

    juce::Image draw() { return paint (tile, skin, 234, 140); }
};

TEST_F (RackTile, BackgroundAndOutlineByState)
{
    struct Case { bool toggled; juce::Button::ButtonState look; juce::uint32 fill; bool outline; };
    // Untoggled, each look has its own fill. Toggled, the fill is always 0xFFE1E1E1. In both cases
    // only hover and press add the outline.
    for (auto c : { Case { false, juce::Button::buttonNormal, 0xFFF9F9F9, false },
                    Case { false, juce::Button::buttonOver, 0xFFFEFEFE, true },
                    Case { false, juce::Button::buttonDown, 0xFFF1F1F1, true },
                    Case { true, juce::Button::buttonNormal, 0xFFE1E1E1, false },
                    Case { true, juce::Button::buttonOver, 0xFFE1E1E1, true },
                    Case { true, juce::Button::buttonDown, 0xFFE1E1E1, true } })
    {
        tile.setToggleState (c.toggled, juce::dontSendNotification);
        tile.setState (c.look);
        const auto image = draw();
        EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (c.fill)) << c.toggled << "/" << (int) c.look;
        EXPECT_EQ (image.getPixelAt (0, 2), juce::Colour (c.outline ? 0xFF000000 : c.fill));
    }
}

TEST_F (RackTile, PictureAndNameIncludedAtFullOpacity)
{
    tile.setModelText ("Kovo");
    tile.setUnitName ("Vocals");
    const auto image = draw();
    // The picture fills (0, 26.6, 234, 88.2) at full opacity, so (5, 60) is exactly red and (5,
    // 20) lies above it.
    EXPECT_EQ (image.getPixelAt (5, 60), rackColour);                       // picture (0, 26.6, 234, 88.2)
    EXPECT_FALSE (near (image.getPixelAt (5, 20), rackColour));
    EXPECT_TRUE (containsIn (image, { 0, 0, 234, 46 }, juce::Colours::black, 40));   // model word
}

TEST_F (RackTile, ExcludedIsHalfOpaqueAndSaysExcluded)
{
    tile.setModelText ("Kovo");
    // The toggled state is the excluded state.
    tile.setToggleState (true, juce::dontSendNotification);

    tile.setUnitName ("A");
    const auto first = draw();
    tile.setUnitName ("WWWWWWW");
    const auto second = draw();

    // Half of the red picture over the grey background.
    EXPECT_TRUE (near (first.getPixelAt (5, 60), juce::Colour ((juce::uint8) 0xF0, 0x70, 0x70), 3)) << first.getPixelAt (5, 60).toString();
    EXPECT_TRUE (sameImage (first, second));          // the name gives way to "Excluded"
    // Together with the next check, this shows the excluded text is mid-grey and not black.
    EXPECT_FALSE (contains (first, juce::Colours::black, 0x50));   // no text darker than half black
    EXPECT_TRUE (contains (first, juce::Colour (0xFF707070), 0x18));

    tile.setToggleState (false, juce::dontSendNotification);
    EXPECT_FALSE (sameImage (draw(), second));
}

TEST_F (RackTile, FaskTileLayouts)
{
    tile.setModelText ("Fask");
    // Two columns apply only for the model "Fask", and only when it has a name or is excluded.
    // "Tumo" never uses two columns.
    EXPECT_FALSE (VorlButtonRackPresent::usesTwoColumns (tile));   // no name, not excluded
    tile.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (VorlButtonRackPresent::usesTwoColumns (tile));
    tile.setToggleState (false, juce::dontSendNotification);
    tile.setUnitName ("Main");
    EXPECT_TRUE (VorlButtonRackPresent::usesTwoColumns (tile));

    tile.setModelText ("Tumo");
    EXPECT_FALSE (VorlButtonRackPresent::usesTwoColumns (tile));
    tile.setToggleState (true, juce::dontSendNotification);
    EXPECT_FALSE (VorlButtonRackPresent::usesTwoColumns (tile));

    // Excluded Fask: "Excluded" on the bottom line in the left half, nothing on the name line.
    tile.setModelText ("Fask");
    tile.setImage ({});
    tile.setUnitName ("");
    tile.setRoleText ("");
    const auto image = draw();
    // The bottom line sits at 140 / 1.17 ≈ 119.66, rounded to 120, so the bands checked are rows
    // 112 to 127.
    const int bottom = juce::roundToInt (140.0f / 1.17f);
    EXPECT_TRUE (containsIn (image, { 0, bottom - 8, 117, 16 }, juce::Colour (0xFF707070), 0x20));
    EXPECT_FALSE (containsIn (image, { 117, bottom - 8, 117, 16 }, juce::Colour (0xFF707070), 0x20));
    // Rows 90 to 101 hold the name line, which must stay empty here.
    EXPECT_FALSE (containsIn (image, { 0, 90, 234, 12 }, juce::Colour (0xFF707070), 0x20));
}

TEST_F (RackTile, RoleLineSitsOnTheBottomLine)
{
    tile.setModelText ("Tumo");
    tile.setImage ({});
    tile.setRoleText ("(Primary)");
    const auto image = draw();
    const int bottom = juce::roundToInt (140.0f / 1.17f);
    // The role text is looked for on the bottom line across the middle columns 60 to 173.
    EXPECT_TRUE (containsIn (image, { 60, bottom - 6, 114, 12 }, juce::Colours::black, 60));
    EXPECT_FALSE (containsIn (image, { 0, 90, 234, 10 }, juce::Colours::black, 60));   // empty name line
}
}
