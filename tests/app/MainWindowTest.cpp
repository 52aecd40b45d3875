#include "QuenlowApplication.h"
#include "QuenlowTestFixture.h"

TEST (MainWindowPlacement, KeptWithinMovesTheWindowAsLittleAsNeeded)
{
    const juce::Rectangle<int> area (0, 0, 2400, 1400);
    struct Case
    {
        juce::Rectangle<int> window, kept;
    };
    const Case cases[] = {
        { { 533, 367, 2001, 999 }, { 399, 367, 2001, 999 } },     // off the right edge only
        { { 900, 700, 2001, 999 }, { 399, 401, 2001, 999 } },     // off the right and bottom
        { { -40, -10, 1334, 666 }, { 0, 0, 1334, 666 } },         // off the top-left
        { { 100, 100, 1334, 666 }, { 100, 100, 1334, 666 } },     // already inside: stays
        { { 300, 200, 2600, 1500 }, { 0, 0, 2600, 1500 } },       // larger than the area: its top-left
    };
    for (auto& c : cases)
        EXPECT_EQ (QuenlowApplication::MainWindow::keptWithin (c.window, area), c.kept) << c.window.toString();

    // On a second display to the right, the window stays on that display.
    const juce::Rectangle<int> right (2400, 0, 2560, 1080);
    EXPECT_EQ (QuenlowApplication::MainWindow::keptWithin ({ 3000, 100, 2001, 999 }, right),
               juce::Rectangle<int> (2959, 81, 2001, 999));
}

namespace
{
class MainWindowOnDisplay : public QuenlowFixture
{
protected:
    juce::Rectangle<int> displayArea() const
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    }

    static juce::Rectangle<int> outerBounds (juce::Component& window)
    {
        auto* peer = window.getPeer();
        auto frame = peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();
        return frame ? frame->addedTo (window.getScreenBounds()) : window.getScreenBounds();
    }
};
}

TEST (MainWindowPlacement, CentredWithinCentresOrKeepsTheTopLeftOfATooSmallArea)
{
    const juce::Rectangle<int> area (0, 0, 2400, 1400);
    EXPECT_EQ (QuenlowApplication::MainWindow::centredWithin ({ 1000, 700, 2001, 999 }, area), juce::Rectangle<int> (200, 201, 2001, 999));
    EXPECT_EQ (QuenlowApplication::MainWindow::centredWithin ({ 0, 0, 1334, 666 }, area), juce::Rectangle<int> (533, 367, 1334, 666));
    EXPECT_EQ (QuenlowApplication::MainWindow::centredWithin ({ 10, 10, 2600, 1500 }, area), juce::Rectangle<int> (0, 0, 2600, 1500));
    const juce::Rectangle<int> right (2400, 0, 2560, 1080);
    EXPECT_EQ (QuenlowApplication::MainWindow::centredWithin ({ 100, 100, 1334, 666 }, right), juce::Rectangle<int> (3013, 207, 1334, 666));
}

// Size keeps the window centred on its display both ways, wherever the user had
// left it: grown from a corner it would run off the display or sit off-centre.
TEST_F (MainWindowOnDisplay, SizeKeepsTheWindowCentredOnItsDisplay)
{
    const auto area = displayArea();
    if (area.getWidth() < 2100 || area.getHeight() < 1100)
        GTEST_SKIP() << "the display is too small for the large view";

    QuenlowApplication::MainWindow window ("Quenlow");
    auto& main = window.getMainComponent();
    ASSERT_EQ (main.getWidth(), 1334);

    const auto centredOnDisplay = [&]
    {
        const auto outer = outerBounds (window);
        return area.contains (outer) && std::abs (outer.getCentreX() - area.getCentreX()) <= 1
               && std::abs (outer.getCentreY() - area.getCentreY()) <= 1;
    };

    // Regular view close to the bottom-right corner, as a user may leave it.
    const juce::Point<int> corner (area.getRight() - 1334 - 20, area.getBottom() - 666 - 40);
    window.setTopLeftPosition (corner);
    ASSERT_TRUE (pumpUntil ([&] { return window.isShowing() && window.getScreenPosition() == corner; }))
        << window.getScreenPosition().toString();
    main.toggleViewSize();
    ASSERT_TRUE (pumpUntil ([&] { return main.getWidth() == 2001 && centredOnDisplay(); }))
        << outerBounds (window).toString();

    main.toggleViewSize();
    ASSERT_TRUE (pumpUntil ([&] { return main.getWidth() == 1334 && centredOnDisplay(); }))
        << outerBounds (window).toString();
}
