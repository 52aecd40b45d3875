// How the pages and the Direct Output Controls dialog look, measured rather than
// judged by eye: every text fits its box whole at the font the page sets, and no
// two controls overlap, in both views.

#include "PageTestSupport.h"
#include "PrePostFask.h"
#include "VorlDrelEdit.h"
#include "VorlFaskEdit.h"
#include "VorlKovoEdit.h"
#include "VorlPelmEdit.h"
#include "VorlTumoEdit.h"

#include <CFask.h>
#include <LedButtonLnF.h>

#include <set>

namespace
{
using namespace PageTestSupport;

struct View
{
    int code;
    const char* name;
};
const View views[] = { { PageHost::regularViewCode, "regular" }, { PageHost::largeViewCode, "large" } };

const char* const modelNames[] = { "Kovo", "Pelm", "Drel", "Fask", "Tumo" };

std::unique_ptr<UnitPage> makePage (int index)
{
    switch (index)
    {
        case 0: return std::make_unique<VorlKovoEdit>();
        case 1: return std::make_unique<VorlPelmEdit>();
        case 2: return std::make_unique<VorlDrelEdit>();
        case 3: return std::make_unique<VorlFaskEdit>();
        default: return std::make_unique<VorlTumoEdit>();
    }
}

/** Calls check (page, where) for every model's page in both views. */
template <typename Check>
void forEveryPageView (Check check)
{
    for (int m = 0; m < 5; ++m)
    {
        auto page = makePage (m);
        for (auto view : views)
        {
            page->setViewSize (view.code);
            check (*page, juce::String (modelNames[m]) + " page, " + view.name + " view");
        }
    }
}

float textRoom (const juce::Label& label)
{
    return (float) label.getBorderSize().subtractedFrom (label.getLocalBounds()).getWidth();
}

::testing::AssertionResult fitsWhole (const juce::Label& label, const juce::String& text)
{
    const auto width = label.getFont().getStringWidthFloat (text);
    if (width <= textRoom (label))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" needs " << width << " px at font height "
                                         << label.getFont().getHeight() << ", its box " << label.getBounds().toString()
                                         << " has " << textRoom (label);
}

/** Every label of the component but the one named, each with its own text. */
void expectLabelsFit (const juce::Component& parent, const juce::Component* skip, const juce::String& where)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* label = dynamic_cast<const juce::Label*> (child); label != nullptr && label != skip)
        {
            EXPECT_TRUE (fitsWhole (*label, label->getText())) << where;
        }
    }
}

//==============================================================================
/** Where a control draws, in its parent's coordinates: a button, lamp or the
    selector fills its bounds (the panel's bezel does); a knob or an LED only what
    it paints, as round things in staggered rows and LED bars do on a panel. */
struct Footprint
{
    juce::String name;
    juce::Rectangle<int> bounds;
    juce::Image image;   // invalid: the whole box

    bool drawsAt (juce::Point<int> p) const
    {
        return ! image.isValid() || image.getPixelAt (p.x - bounds.getX(), p.y - bounds.getY()).getAlpha() >= 128;
    }
};

juce::String nameOf (const juce::Component& c)
{
    if (c.getName().isNotEmpty())
        return c.getName();
    if (c.getComponentID().isNotEmpty())
        return c.getComponentID();
    if (auto* b = dynamic_cast<const juce::Button*> (&c); b != nullptr && b->getButtonText().isNotEmpty())
        return b->getButtonText();
    return "unnamed";
}

/** Lamps, LEDs, buttons, knobs and the selector; not the texts or the big knob,
    whose place is away from the panel outside a recall. */
std::vector<Footprint> controlsOf (juce::Component& parent, const juce::Component* skip)
{
    std::vector<Footprint> controls;
    for (auto* child : parent.getChildren())
    {
        const bool control = dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::Slider*> (child) != nullptr
                             || dynamic_cast<juce::ComboBox*> (child) != nullptr;
        if (! control || child == skip || child->getBounds().isEmpty())
            continue;
        const bool round = dynamic_cast<juce::Slider*> (child) != nullptr
                           || dynamic_cast<LedButtonLnF*> (&child->getLookAndFeel()) != nullptr;
        controls.push_back ({ nameOf (*child), child->getBounds(),
                              round ? child->createComponentSnapshot (child->getLocalBounds(), true, 1.0f) : juce::Image() });
    }
    return controls;
}

using NamePair = std::pair<juce::String, juce::String>;

/** Pairs of controls that draw on a common pixel, "a / b at (x, y)". */
juce::StringArray overlaps (const std::vector<Footprint>& controls, const std::set<NamePair>& allowed = {})
{
    juce::StringArray found;
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
        {
            const auto& a = controls[i];
            const auto& b = controls[j];
            if (allowed.count ({ a.name, b.name }) > 0 || allowed.count ({ b.name, a.name }) > 0)
                continue;
            const auto common = a.bounds.getIntersection (b.bounds);
            int shared = 0;
            juce::Point<int> first;
            for (int y = common.getY(); y < common.getBottom(); ++y)
                for (int x = common.getX(); x < common.getRight(); ++x)
                    if (a.drawsAt ({ x, y }) && b.drawsAt ({ x, y }) && shared++ == 0)
                        first = { x, y };
            if (shared > 0)
                found.add (a.name + " " + a.bounds.toString() + " / " + b.name + " " + b.bounds.toString()
                           + ": " + juce::String (shared) + " px from " + first.toString());
        }
    return found;
}
}

//==============================================================================
TEST (TextFit, EveryLegendOfEveryModelFitsItsBoxWholeInBothViews)
{
    forEveryPageView ([] (UnitPage& page, const juce::String& where)
    {
        const auto texts = page.legendTexts();
        ASSERT_GE (texts.size(), 1) << where;
        EXPECT_EQ (page.legend().getMinimumHorizontalScale(), 1.0f) << where << ": the legend may be squeezed";
        for (const auto& text : texts)
            EXPECT_TRUE (fitsWhole (page.legend(), text)) << where;
    });
}

// The legend is sized to its longest text, not shrunk to fit: with the boxes of
// the pages, every model keeps the nominal height of its view.
TEST (TextFit, LegendsKeepTheirNominalHeight)
{
    forEveryPageView ([] (UnitPage& page, const juce::String& where)
    {
        const bool large = page.getWidth() > 1400;
        const bool fask = dynamic_cast<VorlFaskEdit*> (&page) != nullptr;
        EXPECT_FLOAT_EQ (page.legend().getFont().getHeight(), large ? 48.0f : fask ? 30.0f : 36.0f) << where;
    });
}

TEST (TextFit, EveryOtherLabelOfAPageFitsItsBox)
{
    forEveryPageView ([] (UnitPage& page, const juce::String& where) { expectLabelsFit (page, &page.legend(), where); });
}

TEST (TextFit, DirectOutputControlsLabelsFitTheirBoxes)
{
    UnitHost<CFask> host;
    for (bool large : { false, true })
    {
        PrePostFask dialog (&host, large);
        expectLabelsFit (dialog, nullptr, large ? "large view" : "regular view");
    }
}

// A full rack's longest entry: the role and the reset mark after a name of eight
// wide capitals.
TEST (TextFit, TheSelectorShowsTheLongestEntryOfAFullRack)
{
    const juce::String longest ("Fask [MMMMMMMM] (Secondary)(Reset)");
    forEveryPageView ([&] (UnitPage& page, const juce::String& where)
    {
        auto& combo = page.unitCombo();
        juce::Label text;
        combo.getLookAndFeel().positionComboBoxText (combo, text);
        text.setFont (combo.getLookAndFeel().getComboBoxFont (combo));
        EXPECT_TRUE (fitsWhole (text, longest)) << where;
        EXPECT_EQ (combo.findColour (juce::ComboBox::arrowColourId), juce::Colours::black) << where;
    });
}

//==============================================================================
TEST (ControlOverlap, NoTwoControlsOfAPageOverlapInEitherView)
{
    forEveryPageView ([] (UnitPage& page, const juce::String& where)
    {
        const auto found = overlaps (controlsOf (page, &page.bigKnob()));
        EXPECT_TRUE (found.isEmpty()) << where << ":\n" << found.joinIntoString ("\n");
    });
}

TEST (ControlOverlap, DirectOutputControlsDoNotOverlapAndTheAllButtonsStepEvenly)
{
    UnitHost<CFask> host;
    for (bool large : { false, true })
    {
        PrePostFask dialog (&host, large);
        const auto found = overlaps (controlsOf (dialog, nullptr));
        EXPECT_TRUE (found.isEmpty()) << found.joinIntoString ("\n");

        std::vector<int> tops;
        for (auto* name : { "SETALLPRE", "SETALLPOST", "CLEARALL", "SETALL" })
            tops.push_back (dialog.textButton (name).getY());
        const int step = tops[1] - tops[0];
        EXPECT_GT (step, dialog.textButton ("SETALL").getHeight() + 4);
        for (size_t i = 2; i < tops.size(); ++i)
            EXPECT_EQ (tops[i] - tops[i - 1], step) << (large ? "large" : "regular") << " view, button " << i;
    }
}
