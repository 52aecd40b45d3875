#pragma once

// Minimal versions of the home page's controls and skins, used until the
// controls library is part of the build. Same names and fields, plain drawing.

#include <juce_gui_basics/juce_gui_basics.h>

class VorlTextButton : public juce::DrawableButton
{
public:
    explicit VorlTextButton (const juce::String& name)
        : juce::DrawableButton (name, juce::DrawableButton::ImageStretched)
    {
        // The name is also the button text that the look-and-feels draw.
        setButtonText (name);
    }

    void setTextHeight (float h) { textHeight = h; repaint(); }
    float getTextHeight() const  { return textHeight; }

    float textHeight = 12.0f;
};

class VorlButtonWithImage : public juce::DrawableButton
{
public:
    VorlButtonWithImage (const juce::String& name, juce::Image picture)
        : juce::DrawableButton (name, juce::DrawableButton::ImageStretched), image (std::move (picture))
    {
        setButtonText (name);
    }

    void setImage (juce::Image picture) { image = std::move (picture); repaint(); }
    const juce::Image& getImage() const { return image; }
    void setTextHeight (float h)        { textHeight = h; repaint(); }
    float getTextHeight() const         { return textHeight; }

    // state picks the toolbar drawing: 0 highlights only while hovered or pressed, 3 fills red,
    // and any other non-zero value fills black.
    int state = 0;
    juce::Image image;
    float textHeight = 20.0f;
    bool textBeside = false;
};

class VorlButtonWithRack : public VorlButtonWithImage
{
public:
    VorlButtonWithRack (const juce::String& name, juce::Image picture)
        : VorlButtonWithImage (name, std::move (picture))
    {
        // Clicks never flip the toggle state; the rack look-and-feel reads that state as excluded,
        // so only code sets it.
        setClickingTogglesState (false);
    }

    void setModelText (const juce::String& t) { modelText = t; }
    void setUnitName (const juce::String& t)  { unitName = t; }
    void setRoleText (const juce::String& t)  { roleText = t; }
    juce::String getModelText() const         { return modelText; }
    juce::String getUnitName() const          { return unitName; }
    juce::String getRoleText() const          { return roleText; }

    uint8_t popupRequested = 0;

    void clicked (const juce::ModifierKeys& mods) override
    {
        // Right button or Ctrl marks the click as asking for a popup, and any plain click clears
        // it; it is set before the base call so the base handling already sees the new value.
        popupRequested = (mods.isRightButtonDown() || mods.isCtrlDown()) ? 1 : 0;
        VorlButtonWithImage::clicked (mods);
    }

    juce::String modelText, unitName, roleText;
};

class VorlTextButtonLNF : public juce::LookAndFeel_V4
{
public:
    void drawDrawableButton (juce::Graphics& g, juce::DrawableButton& b, bool over, bool down) override
    {
        const auto r = b.getLocalBounds().toFloat();
        // Fill colour: pressed wins over toggled, toggled over plain.
        g.setColour (down ? juce::Colour (0xFFE2DAA8) : b.getToggleState() ? juce::Colour (0xFFFFEF81) : juce::Colour (0xFFF3F3F3));
        g.fillRect (r);
        // Border is black on hover or press; otherwise its colour follows the toggle state.
        g.setColour ((down || over) ? juce::Colours::black : b.getToggleState() ? juce::Colour (0xFF595959) : juce::Colour (0xFFAAAAAA));
        g.drawRect (r, 1.0f);
        g.setColour (juce::Colours::black);
        const auto* tb = dynamic_cast<VorlTextButton*> (&b);
        // Buttons of other classes get 12-point text, the same as VorlTextButton's default.
        g.setFont (tb != nullptr ? tb->textHeight : 12.0f);
        g.drawFittedText (b.getButtonText(), b.getLocalBounds(), juce::Justification::centred, 1);
    }
};

class VorlButtonToolBar : public juce::LookAndFeel_V4
{
public:
    void drawDrawableButton (juce::Graphics& g, juce::DrawableButton& b, bool over, bool down) override
    {
        auto* ib = dynamic_cast<VorlButtonWithImage*> (&b);
        if (ib == nullptr)
            return;
        const auto w = (float) b.getWidth(), h = (float) b.getHeight();
        if (ib->state == 0 && (down || over))
        {
            g.setColour (down ? juce::Colour (0xFFC4141A) : juce::Colours::white);
            g.fillRect (b.getLocalBounds());
            g.setColour (juce::Colours::black);
            g.drawRect (b.getLocalBounds());
        }
        else if (ib->state == 3)
        {
            g.setColour (juce::Colour (0xFFC4141A));
            g.fillRect (b.getLocalBounds());
            g.setColour (juce::Colours::black);
            g.drawRect (b.getLocalBounds());
        }
        else if (ib->state != 0)
        {
            g.fillAll (juce::Colours::black);
        }
        // A disabled button keeps its background but gets no text or image.
        if (! b.isEnabled())
            return;
        g.setColour (juce::Colours::black);
        g.setFont (ib->textHeight);
        // Text band starts at h/2.5 and is h/3 tall; for a 60-high button it runs from y=24 to
        // y=44.
        g.drawText (b.getButtonText(), juce::Rectangle<float> (0, h / 2.5f, w, h / 3), juce::Justification::centred);
        // The image is a w/6 square, left edge at w/2 - w/12, top at h/5; for w=120, h=60 it
        // covers x 50 to 70 and y 12 to 32.
        if (ib->image.isValid())
            g.drawImage (ib->image, juce::Rectangle<float> (w / 2 - w / 12, h / 5, w / 6, w / 6));
    }
};

class VorlButtonRackPresent : public juce::LookAndFeel_V4
{
public:
    void drawDrawableButton (juce::Graphics& g, juce::DrawableButton& b, bool, bool) override
    {
        auto* rb = dynamic_cast<VorlButtonWithRack*> (&b);
        if (rb == nullptr)
            return;
        // The toggle state means the unit is excluded: grey background, half-opacity image and an
        // extra label.
        const bool excluded = b.getToggleState();
        if (excluded)
            g.fillAll (juce::Colour (0xFFE1E1E1));
        const auto area = b.getLocalBounds().toFloat();
        if (rb->image.isValid())
        {
            g.setOpacity (excluded ? 0.5f : 1.0f);
            // The image gets the top 70% of the button and the text line the bottom 30%.
            g.drawImage (rb->image, area.withTrimmedBottom (area.getHeight() * 0.3f), juce::RectanglePlacement::centred);
            g.setOpacity (1.0f);
        }
        g.setColour (juce::Colours::black);
        g.setFont (rb->textHeight);
        const auto textArea = area.withTrimmedTop (area.getHeight() * 0.7f);
        // An empty model, name or role still leaves its separating spaces.
        g.drawText (rb->modelText + " " + rb->unitName + " " + rb->roleText, textArea, juce::Justification::centred);
        // The label shares the top 30% of the button with the image.
        if (excluded)
            g.drawText ("Excluded", area.withHeight (area.getHeight() * 0.3f), juce::Justification::centred);
    }
};
