/*
 * Paints the picture-and-caption buttons of the side panels and the home page. The background is
 * chosen by state, press and hover. For enabled buttons only, the caption and the picture follow,
 * placed by captionArea and pictureArea. The picture is copied into heldImage first.
 */
#include "VorlButtonToolBar.h"

#include "Fonts.h"
#include "StretchedPicture.h"
#include "VorlButtonWithImage.h"

VorlButtonToolBar::VorlButtonToolBar() = default;
VorlButtonToolBar::~VorlButtonToolBar() = default;

juce::Rectangle<float> VorlButtonToolBar::captionArea (float w, float h, bool imageBeside)
{
    // In the beside layout the caption sits in the middle third of the height, starting a quarter
    // of the width in; a 120x60 button gives x 30, y 20, 80x20.
    if (imageBeside)
        return { w / 4.0f, h / 3.0f, w / 1.5f, h / 3.0f };

    return { 0.0f, h / 2.5f, w, h / 3.0f };
}

juce::Rectangle<float> VorlButtonToolBar::pictureArea (float w, float h, bool imageBeside)
{
    // The picture is a square of side w/6 near the top left, with both offsets taken from the
    // width; a 120-wide button gives a 20x20 square at about (10.9, 10).
    if (imageBeside)
        return { w / 11.0f, w / 12.0f, w / 6.0f, w / 6.0f };

    // In the above layout, subtracting w/12 (half the side w/6) centres the square horizontally;
    // it starts a fifth of the way down.
    return { w / 2.0f - w / 12.0f, h / 5.0f, w / 6.0f, w / 6.0f };
}

void VorlButtonToolBar::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& b,
                                            bool highlighted, bool down)
{
    auto* button = dynamic_cast<VorlButtonWithImage*> (&b);
    if (button == nullptr)
        return;

    heldImage = button->image;

    const int width = button->getWidth(), height = button->getHeight();
    const float w = (float) width, h = (float) height;

    auto fillWithOutline = [&] (juce::uint32 argb)
    {
        g.setColour (juce::Colour (argb));
        g.fillRect (0, 0, width, height);
        g.setColour (juce::Colour (0xFF000000));
        g.drawRect (0, 0, width, height, 1);
    };

    // In state 0 nothing is filled while idle, so whatever lies behind the button shows through.
    // Pressing fills red and hover fills white, each with a black outline.
    if (button->state == 0)
    {
        if (down)
            fillWithOutline (0xFFC4141A);
        else if (highlighted)
            fillWithOutline (0xFFFFFFFF);
    }
    else if (button->state == 3)
    {
        fillWithOutline (0xFFC4141A);
    }
    else
    {
        // Any state other than 0 and 3 fills the whole area black with no outline.
        g.fillAll (juce::Colour (0xFF000000));
    }

    // A disabled button keeps its background but shows no caption or picture.
    if (! button->isEnabled())
        return;

    const bool beside = button->imageBeside != 0;
    g.setFont (Fonts::sansSerif (button->fontHeight));
    g.setColour (juce::Colour (0xFF000000));
    g.drawText (button->getButtonText(), captionArea (w, h, beside), juce::Justification::centred, true);
    StretchedPicture::draw (g, heldImage, pictureArea (w, h, beside));
}
