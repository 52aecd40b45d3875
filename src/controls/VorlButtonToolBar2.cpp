/*
 * Paints the routing dialog's items. drawDrawableButton copies the picture into heldImage, then
 * isLine sends the button to drawConnector or drawBlock. A block is a filled, outlined rectangle
 * chosen by state, fill and keepColour, followed by its caption and picture when enabled. A
 * connector is a centred line or arrow in the context's current colour.
 */
#include "VorlButtonToolBar2.h"

#include "ButtonRules.h"
#include "Fonts.h"
#include "StretchedPicture.h"
#include "VorlButtonWithImage2.h"

VorlButtonToolBar2::VorlButtonToolBar2() = default;
VorlButtonToolBar2::~VorlButtonToolBar2() = default;

void VorlButtonToolBar2::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& b,
                                             bool highlighted, bool down)
{
    auto* button = dynamic_cast<VorlButtonWithImage2*> (&b);
    if (button == nullptr)
        return;

    heldImage = button->image;

    if (button->isLine != 0)
        drawConnector (g, *button);
    else
        drawBlock (g, *button, highlighted, down);
}

void VorlButtonToolBar2::drawBlock (juce::Graphics& g, VorlButtonWithImage2& button,
                                    bool highlighted, bool down)
{
    const int width = button.getWidth(), height = button.getHeight();
    const float w = (float) width, h = (float) height;

    // State 3 is always red whatever fill holds; state 0 uses the block's own fill colour; any
    // other state is plain black.
    if (button.state == 0 || button.state == 3)
    {
        juce::Colour fill (0xFFC4141A);

        if (button.state == 0)
        {
            // With keepColour nonzero the block shows fill whatever the mouse does. Otherwise
            // pressing paints half-transparent white, and hover uses ButtonRules::darkened of the
            // fill.
            const bool reacts = button.keepColour == 0;
            fill = reacts && down        ? juce::Colour (0x80FFFFFF)
                 : reacts && highlighted ? juce::Colour (ButtonRules::darkened (button.fill.getARGB()))
                                         : button.fill;
        }

        g.setColour (fill);
        g.fillRect (0, 0, width, height);
        g.setColour (juce::Colour (0xFF000000));
        g.drawRect (0, 0, width, height, 1);
    }
    else
    {
        g.fillAll (juce::Colour (0xFF000000));
    }

    if (! button.isEnabled())
        return;

    g.setFont (Fonts::sansSerif (button.fontHeight));
    g.setColour (juce::Colour (0xFF000000));
    // The caption band starts at h/1.6 and is a third of the height tall, so on a 90-pixel block
    // it spans y 56.25 to 86.25.
    g.drawText (button.getButtonText(), juce::Rectangle<float> (0.0f, h / 1.6f, w, h / 3.0f),
                juce::Justification::centred, true);
    // The picture is inset by a tenth of the width on both sides, since its width is w minus w/5.
    // It starts a tenth of the height down and is h/1.8 tall, so on a 90-pixel block it spans y 9
    // to 59.
    StretchedPicture::draw (g, heldImage, { w / 10.0f, h / 10.0f, w - w / 5.0f, h / 1.8f });
}

void VorlButtonToolBar2::drawConnector (juce::Graphics& g, const VorlButtonWithImage2& button)
{
    // Connectors take the context's current colour (black at the start of a paint).
    const int w = button.getWidth(), h = button.getHeight();
    // A vertical line runs from bottom to top, so its arrow head points up; a horizontal one runs
    // left to right, with the head at the right. The middle uses integer division, so a 7-wide
    // vertical connector sits at x 3.
    const auto line = button.isVertical != 0
                        ? juce::Line<float> ((float) (w / 2), (float) h, (float) (w / 2), 0.0f)
                        : juce::Line<float> (0.0f, (float) (h / 2), (float) w, (float) (h / 2));

    if (button.isArrow != 0)
    {
        juce::Path arrow;
        // Shaft thickness is 2, and the arrow head is 10 wide and 10 long at the line's end point.
        arrow.addArrow (line, 2.0f, 10.0f, 10.0f);
        g.fillPath (arrow);
    }
    else
    {
        g.drawLine (line, 2.0f);
    }
}
