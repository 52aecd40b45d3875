/*
 * Tests the button skins at two levels. The pure rules (corner size, darkening) and the font-name
 * mapping are checked directly. Buttons painted through VorlTextButtonLNF and
 * buttonLookAndFeelSimple are checked pixel by pixel. Each render goes through paint: attach the
 * skin, size the component, render it with renderComponent, detach the skin. Fill and outline are
 * read at fixed coordinates. Text is judged either by inkHeight or by searching an area with a
 * colour tolerance.
 */
#include "ButtonRules.h"
#include "Fonts.h"
#include "TestSupport.h"
#include "VorlTextButton.h"
#include "VorlTextButtonLNF.h"
#include "buttonLookAndFeel.h"
#include "buttonLookAndFeelSimple.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace
{
juce::Image paint (juce::Component& c, juce::LookAndFeel& skin, int w, int h)
{
    // The skin is attached only for this render and detached afterwards, so the component holds no
    // pointer to it between calls.
    c.setLookAndFeel (&skin);
    c.setBounds (0, 0, w, h);
    auto image = renderComponent (c);
    c.setLookAndFeel (nullptr);
    return image;
}

// Vertical extent of the darker-than-grey pixels: the text's ink height.
int inkHeight (const juce::Image& image)
{
    // top starts past the last row and bottom at -1, so an image with no dark pixel yields 0.
    int top = image.getHeight(), bottom = -1;
    // Two columns at each side and two rows at top and bottom are skipped so the outline does not
    // count as ink. A pixel darker than brightness 0.3 counts: dark rows 14 to 25 give a height of
    // 12.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 2; x < image.getWidth() - 2; ++x)
            if (image.getPixelAt (x, y).getBrightness() < 0.3f && y > 1 && y < image.getHeight() - 2)
            {
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    return bottom < 0 ? 0 : bottom - top + 1;
}

TEST (CornerRule, SmallerTenthRoundedHalfToEven)
{
    struct Case { float w, h, corner; };
    // The expected values follow the smaller side divided by ten: 24 gives 2.4, rounded to 2.
    // Halves go to the even neighbour: 25 gives 2, 35 gives 4, 45 gives 4, 55 gives 6. A 4-pixel
    // side gives 0.4, which rounds to 0.
    for (auto c : { Case { 100, 24, 2 }, Case { 25, 25, 2 }, Case { 35, 35, 4 }, Case { 15, 200, 2 },
                    Case { 45, 45, 4 }, Case { 55, 55, 6 }, Case { 200, 80, 8 }, Case { 4, 4, 0 } })
        EXPECT_EQ (ButtonRules::cornerSize (c.w, c.h), c.corner) << c.w << " x " << c.h;
}

TEST (DarkenRule, TwoThirdsTruncatedAlphaKept)
{
    // Each colour channel is multiplied by two thirds and truncated while alpha stays: 0x0F (15)
    // becomes 10 (0x0A), and 0xF0 (240) becomes 160 (0xA0).
    EXPECT_EQ (ButtonRules::darkened (0xFF0F00F0), 0xFF0A00A0u);
    EXPECT_EQ (ButtonRules::darkened (0xFFFFFFFF), 0xFFAAAAAAu);
    EXPECT_EQ (ButtonRules::darkened (0x80030201), 0x80020100u);   // 2.0000001, 1.33, 0.67
    // A fully transparent black stays all zero, alpha included.
    EXPECT_EQ (ButtonRules::darkened (0x00000000), 0x00000000u);
    // 0x33 (51) becomes 34 (0x22) and 0x66 (102) becomes 68 (0x44), with the alpha byte unchanged.
    EXPECT_EQ (ButtonRules::darkened (0xFF3366F0), 0xFF2244A0u);
}

TEST (Fonts, ArialAndTheDefaultFaceMapToLiberationSans)
{
    EXPECT_EQ (Fonts::mapName ("Arial"), "Liberation Sans");
    // The platform's default sans-serif name is mapped to the same face as Arial.
    EXPECT_EQ (Fonts::mapName (juce::Font::getDefaultSansSerifFontName()), "Liberation Sans");
    EXPECT_EQ (Fonts::mapName ("Liberation Mono"), "Liberation Mono");

    const auto bold = Fonts::arial (20.0f, "Bold");
    EXPECT_EQ (bold.getTypefaceName(), "Liberation Sans");
    EXPECT_EQ (bold.getTypefaceStyle(), "Bold");

    // The face is installed and found, not replaced by some fallback.
    EXPECT_EQ (Fonts::sansSerif (20.0f).getTypefacePtr()->getName(), "Liberation Sans");
    // A font built with no name must resolve to the mapped face too, which depends on the mapping
    // the global environment applied.
    EXPECT_EQ (juce::Font (20.0f).getTypefacePtr()->getName(), "Liberation Sans");
}

//==============================================================================
struct StateCase
{
    // Toggle state and visual state together choose which fill and outline the skin must draw.
    bool toggled;
    juce::Button::ButtonState look;
    // Packed ARGB values: fill is sampled at the button's centre and outline at its edge pixels.
    juce::uint32 fill, outline;
};

TEST (VorlTextButtonSkin, FillAndOutlineByState)
{
    VorlTextButtonLNF skin;
    VorlTextButton button ("");

    // Pressed (buttonDown) gives the same fill whatever the toggle state. Hover turns the outline
    // black, and toggle alone changes both fill and outline.
    for (auto c : { StateCase { false, juce::Button::buttonNormal, 0xFFF3F3F3, 0xFFAAAAAA },
                    StateCase { false, juce::Button::buttonOver, 0xFFF3F3F3, 0xFF000000 },
                    StateCase { true, juce::Button::buttonNormal, 0xFFFFEF81, 0xFF595959 },
                    StateCase { true, juce::Button::buttonOver, 0xFFFFEF81, 0xFF000000 },
                    StateCase { false, juce::Button::buttonDown, 0xFFE2DAA8, 0xFF000000 },
                    StateCase { true, juce::Button::buttonDown, 0xFFE2DAA8, 0xFF000000 } })
    {
        // dontSendNotification changes the toggle without calling listeners. setState then sets
        // the visual state directly, with no mouse involved.
        button.setToggleState (c.toggled, juce::dontSendNotification);
        button.setState (c.look);
        const auto image = paint (button, skin, 100, 24);
        EXPECT_EQ (image.getPixelAt (50, 12), juce::Colour (c.fill)) << c.toggled << "/" << (int) c.look;
        // Both the left edge and the bottom-right corner pixel must carry the outline colour.
        EXPECT_EQ (image.getPixelAt (0, 12), juce::Colour (c.outline));
        EXPECT_EQ (image.getPixelAt (99, 23), juce::Colour (c.outline));
        EXPECT_EQ (image.getPixelAt (1, 12), juce::Colour (c.fill));   // one pixel wide
    }
}

TEST (VorlTextButtonSkin, TextAtTheButtonsFontHeightInAnyState)
{
    VorlTextButtonLNF skin;
    VorlTextButton button ("HE");

    // The same two capitals are measured at two font heights on a button large enough that the
    // text is not squeezed.
    button.fontHeight = 12.0f;
    const int small = inkHeight (paint (button, skin, 120, 40));
    button.fontHeight = 27.0f;
    const int large = inkHeight (paint (button, skin, 120, 40));
    // Pressed and disabled are set together to check that neither one alters the text's size.
    button.setState (juce::Button::buttonDown);
    button.setEnabled (false);
    const int largePressedDisabled = inkHeight (paint (button, skin, 120, 40));

    // Capitals stand about 0.64 of the font height (ascent plus descent) in this face.
    EXPECT_NEAR (small, 12 * 0.64, 2.0);
    // 27 times 0.64 is about 17.3 pixels, and 12 times 0.64 about 7.7, each allowed two pixels
    // either way.
    EXPECT_NEAR (large, 27 * 0.64, 2.0);
    // Pressed plus disabled must give exactly the enabled ink height, pixel for pixel.
    EXPECT_EQ (largePressedDisabled, large);    // enabled state is not shown
}

TEST (VorlTextButtonSkin, OnlyDrawsVorlTextButtons)
{
    VorlTextButtonLNF skin;
    // A DrawableButton is not a VorlTextButton; the fully transparent result shows the skin draws
    // nothing for it.
    juce::DrawableButton other ("x", juce::DrawableButton::ImageStretched);
    EXPECT_TRUE (isBlank (paint (other, skin, 50, 20)));
}

//==============================================================================
TEST (SimpleTextButtonSkin, PlateInTheButtonsColourOutlineThickensOnHover)
{
    buttonLookAndFeelSimple skin;
    juce::TextButton button ("");
    // buttonColourId is the colour the plate is expected to be filled with.
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF20C040));

    auto image = paint (button, skin, 100, 40);
    EXPECT_EQ (image.getPixelAt (50, 20), juce::Colour (0xFF20C040));
    EXPECT_EQ (image.getPixelAt (0, 20), juce::Colour (0xFF000000));   // 2 thick about the edge
    // Column 1 already shows the plate, so at rest the outline covers only column 0.
    EXPECT_EQ (image.getPixelAt (1, 20), juce::Colour (0xFF20C040));

    button.setState (juce::Button::buttonOver);
    image = paint (button, skin, 100, 40);
    // On hover the outline covers columns 0 and 1, and the plate begins at column 2.
    EXPECT_EQ (image.getPixelAt (1, 20), juce::Colour (0xFF000000));   // 4 thick
    EXPECT_EQ (image.getPixelAt (2, 20), juce::Colour (0xFF20C040));

}

TEST (SimpleTextButtonSkin, PressFlagAloneLeavesTheOutline)
{
    buttonLookAndFeelSimple skin;
    juce::TextButton button ("");
    button.setBounds (0, 0, 100, 40);
    const juce::Colour fill (0xFF20C040);

    // drawButtonBackground is called directly with hover off, so only the pressed flag changes
    // between the two images.
    auto drawWith = [&] (bool down)
    {
        return render (100, 40, [&] (juce::Graphics& g) { skin.drawButtonBackground (g, button, fill, false, down); });
    };
    // Identical images show that the pressed flag alone neither thickens the outline nor recolours
    // the plate.
    EXPECT_TRUE (sameImage (drawWith (true), drawWith (false)));
    EXPECT_EQ (drawWith (true).getPixelAt (1, 20), fill);
}

TEST (SimpleTextButtonSkin, DisabledTextAtHalfAlpha)
{
    buttonLookAndFeelSimple skin;
    juce::TextButton button ("SAVE");
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::white);

    auto image = paint (button, skin, 120, 40);
    // On a white plate, the enabled label must contain near-black ink in the middle area.
    EXPECT_TRUE (containsIn (image, { 10, 8, 100, 24 }, juce::Colours::black, 10));

    button.setEnabled (false);
    image = paint (button, skin, 120, 40);
    // Once disabled, no pixel may be within 0x60 of black, while a mid grey (black at half alpha
    // over white) must appear.
    EXPECT_FALSE (containsIn (image, { 10, 8, 100, 24 }, juce::Colours::black, 0x60));
    EXPECT_TRUE (containsIn (image, { 10, 8, 100, 24 }, juce::Colour (0xFF7F7F7F), 6));
    EXPECT_EQ (image.getPixelAt (0, 20), juce::Colour (0xFF000000));   // outline unchanged
}

TEST (SimpleTextButtonSkin, EmptyTextDrawsNoText)
{
    buttonLookAndFeelSimple skin;
    juce::TextButton button ("");
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::white);
    const auto image = paint (button, skin, 120, 40);
    // The area is inset six pixels so the black outline lies outside it; with no text, nothing
    // dark may appear there.
    EXPECT_FALSE (containsIn (image, { 6, 6, 108, 28 }, juce::Colours::black, 60));
}

TEST (SimpleTextButtonSkin, MainComponentSkinDrawsTheSame)
{
    buttonLookAndFeelSimple simple;
    buttonLookAndFeel main;
    juce::TextButton button ("Load");
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFFD0D0F0));
    for (auto look : { juce::Button::buttonNormal, juce::Button::buttonOver })
    {
        button.setState (look);
        // The two skins must produce identical pixels for both the normal and the hover look.
        EXPECT_TRUE (sameImage (paint (button, simple, 90, 30), paint (button, main, 90, 30)));
    }
}
}
